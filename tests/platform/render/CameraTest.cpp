// Cameras: world to screen and back, in the game's left-handed space (+z forward, +y up, +x
// right) with screen pixels from the bottom-left; viewports; which camera is the main one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// How far a point lies from the line of a ray.
float DistanceFromRay(const Ray& ray, glm::vec3 point) {
    const glm::vec3 along = ray.origin + ray.direction * glm::dot(point - ray.origin, ray.direction);
    return glm::length(point - along);
}

struct Projection {
    const char* name;
    glm::vec3 world;
    glm::vec3 screen;
};

class Cameras : public TestWorld {
protected:
    Cameras() {
        // 90 degrees makes the sums easy: at depth d the view is d high and 0.5625 d wide.
        camera.fieldOfView = 90.0f;
        camera.GetEntity().SetTag("MainCamera");
    }

    // For each row: the expected pixel and depth, and a ray back through that pixel that
    // starts on the near plane and passes through the world point.
    void ExpectRoundTrips(const std::vector<Projection>& rows) {
        for (const Projection& row : rows) {
            SCOPED_TRACE(row.name);
            const glm::vec3 screen = camera.WorldToScreenPoint(row.world);
            EXPECT_NEAR(screen.x, row.screen.x, 1e-3f);
            EXPECT_NEAR(screen.y, row.screen.y, 1e-3f);
            EXPECT_NEAR(screen.z, row.screen.z, 1e-4f);

            const Ray ray = camera.ScreenPointToRay(screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            EXPECT_LT(DistanceFromRay(ray, row.world), 1e-3f);
            EXPECT_GT(glm::dot(row.world - ray.origin, ray.direction), 0.0f);
            EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-5f);
        }
    }

    Camera& camera = world.CreateEntity("Camera").AddComponent<Camera>();
};

TEST_F(Cameras, WorldPointsLandOnTheExpectedPixelsAndRaysComeBackThroughThem) {
    ExpectRoundTrips({
        {"straight ahead is the centre", {0.0f, 0.0f, 10.0f}, {360.0f, 640.0f, 10.0f}},
        {"up is towards the top edge", {0.0f, 10.0f, 10.0f}, {360.0f, 1280.0f, 10.0f}},
        {"right is towards the right edge", {5.625f, 0.0f, 10.0f}, {720.0f, 640.0f, 10.0f}},
        {"left and down from the bottom-left", {-2.8125f, -5.0f, 10.0f}, {180.0f, 320.0f, 10.0f}},
        {"nearer points spread further", {1.0f, 1.0f, 2.0f}, {680.0f, 960.0f, 2.0f}},
    });
}

TEST_F(Cameras, AMovedAndTurnedCameraLooksAlongItsOwnForward) {
    // A quarter turn about y: forward is +x, right is -z.
    camera.GetTransform().SetPosition({0.0f, 1.0f, -10.0f});
    camera.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    ExpectRoundTrips({
        {"ahead along +x", {10.0f, 1.0f, -10.0f}, {360.0f, 640.0f, 10.0f}},
        {"above", {10.0f, 6.0f, -10.0f}, {360.0f, 960.0f, 10.0f}},
        {"to the right, along -z", {10.0f, 1.0f, -12.8125f}, {540.0f, 640.0f, 10.0f}},
    });
    EXPECT_LT(camera.WorldToScreenPoint({-10.0f, 1.0f, -10.0f}).z, 0.0f) << "behind the camera";
}

TEST_F(Cameras, TheViewportRectangleIsHonoured) {
    // The right half of the screen, middle half of its height: 360 x 640 pixels from (360, 320).
    camera.rect = {0.5f, 0.25f, 0.5f, 0.5f};
    EXPECT_EQ(camera.GetPixelRect(), (Rect{360.0f, 320.0f, 360.0f, 640.0f}));
    ExpectRoundTrips({
        {"centre of the viewport", {0.0f, 0.0f, 10.0f}, {540.0f, 640.0f, 10.0f}},
        {"top edge of the viewport", {0.0f, 10.0f, 10.0f}, {540.0f, 960.0f, 10.0f}},
        {"left edge of the viewport", {-5.625f, 0.0f, 10.0f}, {360.0f, 640.0f, 10.0f}},
    });

    // A viewport reaching past the screen is clipped to it, and the view keeps its aspect.
    camera.rect = {0.5f, 0.0f, 1.0f, 1.0f};
    EXPECT_EQ(camera.GetPixelRect(), (Rect{360.0f, 0.0f, 360.0f, 1280.0f}));
    EXPECT_FLOAT_EQ(camera.GetAspect(), 360.0f / 1280.0f);
}

TEST_F(Cameras, TheScreenSizeComesFromTheRenderModel) {
    RenderSystem::Of(world).GetScreen().SetSize(1080, 1920, FullScreenMode::FullScreenWindow);
    const glm::vec3 top = camera.WorldToScreenPoint({0.0f, 10.0f, 10.0f});
    EXPECT_NEAR(top.x, 540.0f, 1e-3f);
    EXPECT_NEAR(top.y, 1920.0f, 1e-3f);
}

TEST_F(Cameras, TheProjectionPutsTheNearPlaneAtDepthZeroAndTheFarPlaneAtOne) {
    const glm::mat4 projection = camera.GetProjectionMatrix();
    const glm::vec4 nearPoint = projection * glm::vec4(0.0f, 0.0f, camera.nearClipPlane, 1.0f);
    const glm::vec4 farPoint = projection * glm::vec4(0.0f, 0.0f, camera.farClipPlane, 1.0f);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-5f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
}

TEST_F(Cameras, TheMainCameraIsTheLiveOneTaggedMainCamera) {
    Camera& other = world.CreateEntity("Overview").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &camera);

    camera.GetEntity().SetActive(false);
    EXPECT_EQ(Camera::Main(world), nullptr) << "an untagged camera never becomes the main one";

    other.GetEntity().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(world), &other);
    camera.GetEntity().SetActive(true);
    EXPECT_EQ(Camera::Main(world), &other) << "the first to go live stays main";
    other.SetEnabled(false);
    EXPECT_EQ(Camera::Main(world), &camera);
}

} // namespace
} // namespace sky::platform
