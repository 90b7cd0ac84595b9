// Planes and the pointer: where a ray from the camera through a pixel meets the ground, from
// above and below, and the rays that never meet it.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/Maths.h"
#include "platform/render/Camera.h"
#include "platform/render/Plane.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

// Casts rays at planes and checks whether and where they meet. The first test uses hand-written
// rays against a level plane. The others go through a camera: a ground point is projected to a
// pixel, and the ray back through that pixel must meet the ground at the same point, while a ray
// above the horizon must miss.
TEST(Plane, RaysMeetItFromEitherSideAndNeverBehindTheirOrigin) {
    const Plane ground = Plane::Through({0.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    struct Row {
        const char* name;
        Ray ray;
        bool hits;
        float enter;
    };
    const Row rows[] = {
        {"straight down from above", {{3.0f, 5.0f, 4.0f}, {0.0f, -1.0f, 0.0f}}, true, 4.0f},
        {"straight up from below", {{3.0f, -2.0f, 4.0f}, {0.0f, 1.0f, 0.0f}}, true, 3.0f},
        {"slanted at 45 degrees",
         {{0.0f, 2.0f, 0.0f}, glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f))},
         true,
         1.41421356f},
        {"pointing away", {{0.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f}}, false, 0.0f},
        {"parallel", {{0.0f, 5.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, false, 0.0f},
        {"starting on it", {{1.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 0.0f}}, true, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<float> enter = ground.Raycast(row.ray);
        // A miss is an empty optional. The assertion ends the test on a mismatch, so the result is
        // never dereferenced when it is empty.
        ASSERT_EQ(enter.has_value(), row.hits);
        if (row.hits) {
            EXPECT_NEAR(*enter, row.enter, 1e-5f);
            EXPECT_NEAR(ground.GetDistanceToPoint(row.ray.GetPoint(*enter)), 0.0f, 1e-5f);
        }
    }
}

class PointerOnGround : public testing::TestWorld {
protected:
    // Positive x angles tilt the camera down. From 10 up and 10 back, a 45 degree tilt points it
    // straight at the world origin.
    PointerOnGround() {
        camera.GetEntity().SetTag("MainCamera");
        camera.GetTransform().SetPosition({0.0f, 10.0f, -10.0f});
        camera.GetTransform().SetRotation(QuatFromEuler({45.0f, 0.0f, 0.0f}));
    }
    Camera& camera = world.CreateEntity("Camera").AddComponent<Camera>();
};

TEST_F(PointerOnGround, TheRayThroughAPixelMeetsTheGroundWhereThatPixelShowsIt) {
    // A default plane is the level ground at y = 0, which is why each point below has a zero
    // height.
    const Plane ground{};
    // The origin lies on the camera's axis and so lands on the centre pixel; the other two test
    // pixels away from the centre on both axes.
    const glm::vec3 worldPoints[] = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, -3.0f}, {-4.0f, 0.0f, 5.0f}};
    for (glm::vec3 point : worldPoints) {
        const glm::vec3 screen = camera.WorldToScreenPoint(point);
        const Ray ray = camera.ScreenPointToRay(screen);
        const std::optional<float> enter = ground.Raycast(ray);
        ASSERT_TRUE(enter.has_value());
        const glm::vec3 met = ray.GetPoint(*enter);
        EXPECT_NEAR(met.x, point.x, 1e-3f);
        EXPECT_NEAR(met.y, 0.0f, 1e-4f);
        EXPECT_NEAR(met.z, point.z, 1e-3f);
    }
}

TEST_F(PointerOnGround, APixelAboveTheHorizonMissesTheGround) {
    // Tilted 10 degrees up, the top edge of a 60 degree view looks 40 degrees above the horizon.
    camera.GetTransform().SetRotation(QuatFromEuler({-10.0f, 0.0f, 0.0f}));
    // On the 720 x 1280 screen this is the middle column, one pixel below the top edge. The ray
    // starts 10 above the ground and climbs, so it never comes down to it.
    const Ray ray = camera.ScreenPointToRay({360.0f, 1279.0f, 0.0f});
    EXPECT_FALSE(Plane{}.Raycast(ray).has_value());
}

} // namespace
} // namespace sky::platform
