// Particle systems report playing for their duration of game time, and no longer.
#include <gtest/gtest.h>

#include "platform/core/Action.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Steps the world frame by frame and watches when a particle system reports playing. The fixture
// holds one half-second system that does not start by itself, so each test decides when it plays.
// The tests cover a single run, a restart, looping, stopping, and starting or stopping through an
// operation's name.
class Particles : public TestWorld {
protected:
    Particles() {
        Entity& chest = world.CreateEntity("Chest");
        // The entity is inactive while the component is added and set up, so playOnAwake is
        // already false when it goes live. Added to an active entity it would start at once, as
        // the smoke puff does further down.
        chest.SetActive(false);
        coins = &chest.AddComponent<ParticleSystem>();
        coins->playOnAwake = false;
        coins->duration = 0.5f;
        chest.SetActive(true);
    }

    // Frames after the current one for which it still reports playing.
    int FramesPlaying(int limit) {
        // The limit ends the loop for a system that never stops, such as a looping one.
        int frames = 0;
        while (frames < limit) {
            world.Step();
            if (!coins->IsPlaying()) {
                break;
            }
            ++frames;
        }
        return frames;
    }

    ParticleSystem* coins = nullptr;
};

TEST_F(Particles, APlayLastsItsDurationOnGameTime) {
    EXPECT_FALSE(coins->IsPlaying());
    coins->Play();
    EXPECT_TRUE(coins->IsPlaying());
    // 0.5 s is 30 frames: playing in the frame it started and the 29 after it.
    EXPECT_EQ(FramesPlaying(100), 29);
    EXPECT_FALSE(coins->IsPlaying());
    EXPECT_EQ(coins->GetPlayCount(), 1);

    // Playing again restarts the whole duration.
    coins->Play();
    StepFrames(20);
    // This comes 20 frames into a 30 frame run. Had the clock carried on, only 9 more playing
    // frames would follow, not 29.
    coins->Play();
    EXPECT_EQ(FramesPlaying(100), 29);
    // Each call to Play counts, including the one made while it was still playing.
    EXPECT_EQ(coins->GetPlayCount(), 3);
}

TEST_F(Particles, LoopingPlaysUntilStoppedAndDeactivationStops) {
    coins->looping = true;
    coins->Play();
    StepSeconds(1.25);
    EXPECT_TRUE(coins->IsPlaying());
    EXPECT_NEAR(coins->GetTime(), 0.25f, 1e-4f) << "1.25 s is two whole loops and half of a third";
    coins->Stop();
    EXPECT_FALSE(coins->IsPlaying());

    coins->Play();
    coins->GetEntity().SetActive(false);
    EXPECT_FALSE(coins->IsPlaying());
    coins->GetEntity().SetActive(true);
    EXPECT_FALSE(coins->IsPlaying()) << "it plays again only when asked";
}

TEST_F(Particles, ACopyPlaysOnAwakeAndScenesCanPlayItByName) {
    Entity& smoke = world.CreateEntity("Smoke");
    auto& puff = smoke.AddComponent<ParticleSystem>();
    EXPECT_TRUE(puff.IsPlaying()) << "play on awake is the default";
    EXPECT_EQ(RenderSystem::Of(world).Particles().Size(), 2u);

    ASSERT_TRUE(InvokeOperation(*coins, "Play"));
    EXPECT_TRUE(coins->IsPlaying());
    ASSERT_TRUE(InvokeOperation(*coins, "Stop"));
    EXPECT_FALSE(coins->IsPlaying());

    coins->duration = 0.0f;
    coins->Play();
    EXPECT_FALSE(coins->IsPlaying()) << "nothing to play";
}

} // namespace
} // namespace sky::platform
