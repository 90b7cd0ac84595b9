// Where a caster's shadow can reach: the sweep along the light meets a receiver below and past
// it, never one on the sun's side of it or beside its path; what it reaches holds every point a
// ray from the caster along the light passes inside the receiver; and a box's rectangle on
// screen holds its projected corners, the whole view when it reaches behind the eye.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ShadowReach.h"

namespace sky::platform {
namespace {

const glm::vec3 Down{0.0f, -1.0f, 0.0f};
// Down and along +z at 45 degrees.
const glm::vec3 Slant = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
// A crate a unit over a ground 20 wide and 1 deep.
const MeshBounds Crate{{0.0f, 1.0f, 0.0f}, {0.5f, 0.5f, 0.5f}};
const MeshBounds Ground{{0.0f, -1.0f, 0.0f}, {10.0f, 0.5f, 10.0f}};

bool Contains(const MeshBounds& box, glm::vec3 point) {
    constexpr float Slack = 1e-4f;
    return glm::all(glm::lessThanEqual(box.Min() - Slack, point)) &&
           glm::all(glm::lessThanEqual(point, box.Max() + Slack));
}

TEST(ShadowReach, MeetsOnlyReceiversAlongTheLightPastTheCaster) {
    struct Case {
        const char* what;
        MeshBounds receiver;
        glm::vec3 travel;
        bool reached;
    };
    const Case cases[] = {
        {"the ground under it", Ground, Down, true},
        {"the ground under a slanting sun", Ground, Slant, true},
        {"a roof over it", {{0.0f, 4.0f, 0.0f}, {10.0f, 0.5f, 10.0f}}, Down, false},
        {"a box beside its path", {{3.0f, -1.0f, 0.0f}, {1.0f, 0.5f, 1.0f}}, Down, false},
        {"a box before it under a slanting sun", {{0.0f, -1.0f, -3.0f}, {1.0f, 0.5f, 1.0f}}, Slant, false},
        {"a box after it under a slanting sun", {{0.0f, -1.0f, 2.5f}, {1.0f, 0.5f, 1.0f}}, Slant, true},
        {"a box it overlaps", {{0.0f, 1.2f, 0.3f}, {0.5f, 0.5f, 0.5f}}, Down, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShadowReachInto(Crate, c.travel, c.receiver).has_value(), c.reached);
    }
}

TEST(ShadowReach, HoldsEveryPointTheCastersRaysPassInsideTheReceiver) {
    for (const glm::vec3 travel : {Down, Slant, glm::normalize(glm::vec3(-0.32f, -0.77f, 0.56f))}) {
        const std::optional<MeshBounds> reach = ShadowReachInto(Crate, travel, Ground);
        ASSERT_TRUE(reach.has_value());
        EXPECT_TRUE(Contains(Ground, reach->Min()) && Contains(Ground, reach->Max())) << "inside the ground";
        // Rays from the crate's corners and centre, stepped finely through the ground.
        for (int corner = 0; corner < 9; ++corner) {
            const glm::vec3 start =
                corner == 8 ? Crate.center
                            : Crate.center + Crate.extents * glm::vec3((corner & 1) ? 1.0f : -1.0f,
                                                                       (corner & 2) ? 1.0f : -1.0f,
                                                                       (corner & 4) ? 1.0f : -1.0f);
            for (float t = 0.0f; t < 10.0f; t += 0.01f) {
                const glm::vec3 point = start + travel * t;
                if (Contains(Ground, point)) {
                    EXPECT_TRUE(Contains(*reach, point)) << "t " << t << " from corner " << corner;
                }
            }
        }
    }
    // Straight down, the reach is the crate's own footprint through the ground's depth.
    const std::optional<MeshBounds> below = ShadowReachInto(Crate, Down, Ground);
    ASSERT_TRUE(below.has_value());
    EXPECT_NEAR(below->extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(below->extents.z, 0.5f, 1e-5f);
    EXPECT_NEAR(below->extents.y, 0.5f, 1e-5f);
}

TEST(ShadowReach, AScreenRectangleHoldsTheBoxsCornersOrTheWholeViewWhenItReachesBehindTheEye) {
    // Looking along +z from the origin, 90 degrees, square.
    const glm::mat4 worldToClip = glm::perspectiveRH_NO(glm::radians(90.0f), 1.0f, 0.1f, 100.0f) *
                                  glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    const PixelRect view{0, 0, 200, 200};
    const MeshBounds ahead{{0.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}};
    const PixelRect rect = ScreenRectOf(ahead, worldToClip, view);
    ASSERT_FALSE(rect.Empty());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 point =
            ahead.center + ahead.extents * glm::vec3((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                                     (corner & 4) ? 1.0f : -1.0f);
        const glm::vec4 clip = worldToClip * glm::vec4(point, 1.0f);
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * 200.0f;
        EXPECT_LE(rect.x0, pixel.x);
        EXPECT_GE(rect.x1, pixel.x);
        EXPECT_LE(rect.y0, pixel.y);
        EXPECT_GE(rect.y1, pixel.y);
    }
    EXPECT_LT(rect.Area(), view.Area() / 10) << "a small box far ahead covers little";
    EXPECT_EQ(ScreenRectOf({{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}}, worldToClip, view), view)
        << "round the eye";
    EXPECT_TRUE(ScreenRectOf({{50.0f, 0.0f, 10.0f}, {1.0f, 1.0f, 1.0f}}, worldToClip, view).Empty())
        << "off to the side";
}

} // namespace
} // namespace sky::platform
