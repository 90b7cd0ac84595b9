// Spherical interpolation of rotations: its ends, the short way round, constant turning speed
// and a factor held inside 0..1.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Maths.h"

namespace sky::platform {
namespace {

float AngleBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(glm::min(1.0f, std::abs(glm::dot(a, b)))));
}

TEST(Slerp, TurnsTheShortWayAtAnEvenRateAndNeverBeyondItsEnds) {
    const glm::quat from = QuatFromEuler({0.0f, 10.0f, 0.0f});
    const glm::quat to = QuatFromEuler({0.0f, 350.0f, 0.0f});
    struct Row {
        float t;
        float yaw;
    };
    // From 10 to 350 degrees the short way is 20 degrees back through 0, not 340 forward.
    const Row rows[] = {{0.0f, 10.0f},  {0.25f, 5.0f},  {0.5f, 0.0f},
                        {1.0f, 350.0f}, {-1.0f, 10.0f}, {3.0f, 350.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        const glm::quat turned = Slerp(from, to, row.t);
        EXPECT_NEAR(glm::length(turned), 1.0f, 1e-6f);
        EXPECT_LT(AngleBetween(turned, QuatFromEuler({0.0f, row.yaw, 0.0f})), 1e-2f);
    }
}

TEST(Slerp, AFactorOfOneTenthPerFrameClosesATenthOfTheRemainingTurnEachTime) {
    glm::quat facing = QuatFromEuler({0.0f, 0.0f, 0.0f});
    const glm::quat goal = QuatFromEuler({0.0f, 90.0f, 0.0f});
    float remaining = 90.0f;
    for (int frame = 0; frame < 5; ++frame) {
        facing = Slerp(facing, goal, 0.1f);
        remaining *= 0.9f;
        EXPECT_NEAR(AngleBetween(facing, goal), remaining, 1e-2f) << "frame " << frame;
    }
}

} // namespace
} // namespace sky::platform
