// Shakes: laid over the main camera's final pose along its right and up axes, fading out over
// their duration, gone exactly at the end, and the same for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "CameraRigFixture.h"

namespace sky::platform {
namespace {

using CameraShaking = CameraRigFixture;

TEST_F(CameraShaking, AShakeJoltsTheCameraAcrossItsViewAndSettlesExactlyOnThePose) {
    VirtualCamera& steady = AddVirtualCamera("Steady", 10, {0.0f, 8.0f, -12.0f}, {30.0f, 20.0f, 0.0f});
    StepFrames(1);
    const glm::vec3 pose = steady.GetTransform().GetPosition();
    const glm::vec3 forward = steady.GetTransform().Forward();

    const float amplitude = 0.4f;
    const ShakeId shake = Rig().Shake(amplitude, 0.5f);
    EXPECT_TRUE(Rig().IsShaking(shake));
    int movedFrames = 0;
    float earlyLargest = 0.0f;
    float lateLargest = 0.0f;
    // 0.5 s: the 29 frames after the one it was asked in shake, the 30th is still again.
    for (int frame = 1; frame < 30; ++frame) {
        StepFrames(1);
        SCOPED_TRACE("frame " + std::to_string(frame));
        const glm::vec3 offset = MainPosition() - pose;
        const float size = glm::length(offset);
        movedFrames += size > 1e-4f ? 1 : 0;
        EXPECT_NEAR(glm::dot(offset, forward), 0.0f, 1e-5f) << "across the view, never along it";
        EXPECT_LE(size, amplitude * 1.4143f * (1.0f - static_cast<float>(frame) / 30.0f) + 1e-5f)
            << "within the fading amplitude on each axis";
        EXPECT_EQ(MainRotation(), steady.GetTransform().GetRotation())
            << "the view only moves, it does not turn";
        if (frame <= 10) {
            earlyLargest = std::max(earlyLargest, size);
        } else if (frame >= 20) {
            lateLargest = std::max(lateLargest, size);
        }
    }
    EXPECT_GE(movedFrames, 25);
    EXPECT_GT(earlyLargest, 2.0f * lateLargest) << "it dies away";
    EXPECT_TRUE(Rig().IsShaking(shake));
    StepFrames(1);
    EXPECT_FALSE(Rig().IsShaking(shake));
    EXPECT_FALSE(Rig().IsShaking());
    EXPECT_TRUE(IsExactlyAt(*main, steady));
}

TEST_F(CameraShaking, WithoutVirtualCamerasTheCameraComesBackToWhereItStood) {
    Transform& camera = main->GetTransform();
    camera.SetPosition({1.0f, 2.0f, 3.0f});
    camera.SetEulerAngles({10.0f, 45.0f, 0.0f});
    const glm::quat facing = camera.GetRotation();
    StepFrames(1);

    Rig().Shake(0.3f, 0.25f);
    StepFrames(5);
    EXPECT_NE(MainPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    StepFrames(10);
    EXPECT_EQ(MainPosition(), glm::vec3(1.0f, 2.0f, 3.0f)) << "exactly, not nearly";
    EXPECT_EQ(camera.GetRotation(), facing);

    // Someone placing the camera in the middle of a shake: the shake goes on from the new spot
    // and ends there.
    Rig().Shake(0.3f, 0.25f);
    StepFrames(5);
    camera.SetPosition({-4.0f, 0.0f, 9.0f});
    StepFrames(2);
    EXPECT_NE(MainPosition(), glm::vec3(-4.0f, 0.0f, 9.0f));
    StepFrames(10);
    EXPECT_EQ(MainPosition(), glm::vec3(-4.0f, 0.0f, 9.0f));
}

// Where the main camera is, frame by frame, during one shake in a fresh world with this seed.
std::vector<glm::vec3> ShakeTrail(std::uint64_t seed) {
    World world;
    world.GetRandom().Seed(seed);
    Entity& entity = world.CreateEntity("Main Camera");
    entity.SetTag(std::string(RenderSystem::MainCameraTag));
    entity.AddComponent<Camera>();
    CameraRig::Of(world).Shake(0.5f, 0.3f, 20.0f);
    std::vector<glm::vec3> trail;
    for (int frame = 0; frame < 20; ++frame) {
        world.Step();
        trail.push_back(entity.GetTransform().GetPosition());
    }
    return trail;
}

TEST_F(CameraShaking, TheSameSeedShakesTheSameWay) {
    EXPECT_EQ(ShakeTrail(Seed), ShakeTrail(Seed));
    EXPECT_NE(ShakeTrail(Seed), ShakeTrail(Seed + 1));
}

TEST_F(CameraShaking, ShakesAddUpStopOnRequestAndRefuseNonsense) {
    VirtualCamera& steady = AddVirtualCamera("Steady", 10, {0.0f, 8.0f, -12.0f});
    StepFrames(1);
    const ShakeId hit = Rig().Shake(0.2f, 1.0f);
    const ShakeId blast = Rig().Shake(0.5f, 1.0f, 8.0f);
    EXPECT_NE(hit, blast);
    StepFrames(3);
    Rig().StopShake(blast);
    EXPECT_FALSE(Rig().IsShaking(blast));
    EXPECT_TRUE(Rig().IsShaking(hit));
    StepFrames(1);
    EXPECT_FALSE(IsExactlyAt(*main, steady));
    Rig().StopShake(hit);
    StepFrames(1);
    EXPECT_TRUE(IsExactlyAt(*main, steady)) << "stopped shakes leave nothing behind";

    // Nothing to shake with: no impulse, and no line for a play at intensity 0.
    EXPECT_TRUE(Rig().Shake(0.0f, 1.0f).IsNull());
    EXPECT_TRUE(Rig().Shake(0.5f, 0.0f).IsNull());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    for (const auto& [amplitude, duration, frequency] :
         {std::tuple{-1.0f, 1.0f, 15.0f}, std::tuple{0.5f, -1.0f, 15.0f}, std::tuple{0.5f, 1.0f, -2.0f},
          std::tuple{std::nanf(""), 1.0f, 15.0f}}) {
        EXPECT_TRUE(Rig().Shake(amplitude, duration, frequency).IsNull());
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    StepFrames(1);
    EXPECT_TRUE(IsExactlyAt(*main, steady));
}

TEST_F(CameraShaking, ANewShakeBeyondTheRoomReplacesTheOneNearestItsEnd) {
    std::vector<ShakeId> shakes;
    for (std::size_t i = 0; i < CameraShake::MAX_IMPULSES; ++i) {
        // The third has the least time left.
        shakes.push_back(Rig().Shake(0.1f, i == 2 ? 0.5f : 2.0f + static_cast<float>(i)));
    }
    const ShakeId extra = Rig().Shake(0.1f, 1.0f);
    EXPECT_TRUE(Rig().IsShaking(extra));
    for (std::size_t i = 0; i < shakes.size(); ++i) {
        EXPECT_EQ(Rig().IsShaking(shakes[i]), i != 2) << "shake " << i;
    }
}

} // namespace
} // namespace sky::platform
