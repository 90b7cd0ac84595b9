// The follow camera: the share of the gap it closes per physics step, the snap when that share
// passes 1, the pitch clamp both ways, the pause between StopFollow and StartFollow, and the
// offset taken from the camera's start.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "targets/FollowCam.h"

namespace sky::targets {
namespace {

using platform::Entity;

// A ball floating at (0, 0, 100) and a camera at the origin with no offset.
class FollowCamTest : public testing::TestWorld {
protected:
    // Gravity is off so that the ball stays at z = 100; the expected values below count on a
    // target that does not move by itself.
    FollowCamTest() {
        ballEntity.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
        ballEntity.AddComponent<platform::SphereCollider>();
        ball = &ballEntity.AddComponent<platform::RigidBody>();
        ball->SetUseGravity(false);
    }

    // Fields are set on the returned component before the next physics step, so each test starts
    // from the defaults and changes only what it needs.
    FollowCam& Follow() {
        auto& follow = cameraEntity.AddComponent<FollowCam>();
        follow.target = ball;
        return follow;
    }

    // Frames until `steps` more physics steps have run.
    void StepPhysics(int steps) {
        // A physics step is 0.02 s and a frame 1/60 s, so some frames run no step and counting
        // frames would not do. The 1e-9 absorbs rounding in the summed time, which could otherwise
        // cost one step too many.
        const double target = world.GetTime().FixedTime() + steps * 0.02 - 1e-9;
        while (world.GetTime().FixedTime() < target) {
            world.Step();
        }
    }

    [[nodiscard]] glm::vec3 CameraAt() const { return cameraEntity.GetTransform().GetPosition(); }

    Entity& ballEntity = world.CreateEntity("Ball");
    platform::RigidBody* ball = nullptr;
    Entity& cameraEntity = world.CreateEntity("FollowCamera");
};

TEST_F(FollowCamTest, EachStepOfTwoHundredthsCoversAQuarterPercentOfTheGap) {
    FollowCam& follow = Follow();
    // The instance is there as soon as the component is added, before any step.
    EXPECT_EQ(FollowCam::Instance(), &follow);
    float expected = 0.0f;
    for (int step = 1; step <= 5; ++step) {
        StepPhysics(1);
        // The share is taken of the gap that is left, so the moves shrink: z is 0.25 after one
        // step, then 0.25 + 99.75 * 0.0025 = 0.499375.
        expected += (100.0f - expected) * 0.0025f;
        EXPECT_NEAR(CameraAt().z, expected, 1e-4f) << "step " << step;
    }
    EXPECT_EQ(follow.desiredPosition, glm::vec3(0.0f, 0.0f, 100.0f));
    EXPECT_EQ(follow.smoothedPosition, CameraAt());
}

TEST_F(FollowCamTest, AShareAboveOneSnapsOntoTheGoalEveryStep) {
    FollowCam& follow = Follow();
    // A speed of 80 over 0.02 s gives a share of 1.6, which unlimited would carry z past the goal
    // of 94 to 150.4.
    follow.smoothSpeed = 80.0f;
    follow.offset = {0.0f, 3.0f, -6.0f};
    StepPhysics(1);
    EXPECT_EQ(CameraAt(), glm::vec3(0.0f, 3.0f, 94.0f));
}

TEST_F(FollowCamTest, LookingAtTheTargetThePitchIsHeldInsideItsLimits) {
    // The offset places the camera relative to the ball, and the pitch towards the ball follows
    // from height over distance: 17.32 up and 10 back looks 60 degrees down.
    struct Row {
        const char* name;
        glm::vec3 offset;
        float pitch;
    };
    // Offsets that make the camera look 60 degrees down, 60 up, and 30 down.
    const float across = 10.0f;
    const float tan60 = 1.7320508f;
    const float tan30 = 0.5773503f;
    const Row rows[] = {
        {"60 down is held at 45", {0.0f, across * tan60, -across}, 45.0f},
        {"60 up (300) is held at -45", {0.0f, -across * tan60, -across}, -45.0f},
        {"30 down is left alone", {0.0f, across * tan30, -across}, 30.0f},
    };
    FollowCam& follow = Follow();
    // Fast enough to land on the goal in a single step, so each row's pitch depends on its own
    // offset and not on where the row before left the camera.
    follow.smoothSpeed = 1000.0f;
    follow.followRotation = true;
    follow.clampRotation = true;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        follow.offset = row.offset;
        StepPhysics(1);
        const glm::vec3 euler = cameraEntity.GetTransform().GetLocalEulerAngles();
        // Euler angles come back as 0 to 360, so an upward pitch of 315 is read as -45 before it
        // is compared.
        const float pitch = euler.x > 180.0f ? euler.x - 360.0f : euler.x;
        EXPECT_NEAR(pitch, row.pitch, 1e-3f);
        // A yaw a hair below zero may read as 359.9999. The small shift carries it over the wrap,
        // so it compares as nearly 0 and not as a full turn.
        EXPECT_NEAR(platform::WrapDegrees(euler.y + 1e-3f), 0.0f, 2e-3f);
    }
}

TEST_F(FollowCamTest, AfterStopFollowTheCameraNeitherMovesNorTurnsUntilStartFollow) {
    FollowCam& follow = Follow();
    follow.followRotation = true;
    StepPhysics(2);
    follow.StopFollow();
    const glm::vec3 stoppedAt = CameraAt();
    const glm::quat facing = cameraEntity.GetTransform().GetRotation();
    // The ball jumps sideways, so a camera still following would both move in x and turn.
    ball->SetPosition({20.0f, 0.0f, 100.0f});
    StepPhysics(10);
    EXPECT_EQ(CameraAt(), stoppedAt);
    EXPECT_EQ(cameraEntity.GetTransform().GetRotation(), facing);
    follow.StartFollow();
    // One step is enough: a quarter percent of the 20 units to the side already shows in x.
    StepPhysics(1);
    EXPECT_GT(CameraAt().x, stoppedAt.x);
}

TEST_F(FollowCamTest, UseCamPosDirectTakesTheStartingPositionAsTheOffset) {
    // The camera is placed before the component is added, so this is the start it records.
    cameraEntity.GetTransform().SetPosition({0.0f, 4.0f, -8.0f});
    FollowCam& follow = Follow();
    follow.useCamPosDirect = true;
    StepPhysics(1);
    EXPECT_EQ(follow.offset, glm::vec3(0.0f, 4.0f, -8.0f));
    EXPECT_EQ(follow.startPos, glm::vec3(0.0f, 4.0f, -8.0f));
    // The ball's z of 100 and the offset of -8 make 92.
    EXPECT_EQ(follow.desiredPosition, glm::vec3(0.0f, 4.0f, 92.0f));
}

} // namespace
} // namespace sky::targets
