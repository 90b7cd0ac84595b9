// The profile a world fills while it steps: frames counted, every phase's time added, and the
// physics system's share split into Bullet's step, the engine's layer and the callbacks, taken
// out of the fixed-step systems' time rather than counted twice.
#include "platform/core/StepProfile.h"
#include "PhysicsFixture.h"

namespace sky::platform::testing {
namespace {

class Profiling : public PhysicsTest {
protected:
    Profiling() {
        Ground();
        Body<BoxCollider>("Crate", {0.0f, 2.0f, 0.0f});
    }
    StepProfile profile;
};

TEST_F(Profiling, CountsFramesAndSplitsThePhysicsStepWithoutCountingItTwice) {
    world.Step();
    world.SetProfile(&profile);
    physics.SetProfile(&profile);
    world.StepFrames(30);
    EXPECT_EQ(profile.Frames(), 30);
    EXPECT_GT(profile.Spent(StepPhase::PhysicsBullet).count(), 0) << "a falling box is simulated";
    EXPECT_GT(profile.Spent(StepPhase::PhysicsLayer).count(), 0);
    // The walk over the fixed-step systems contains the physics step, so what is left of it can
    // only be the walk itself.
    EXPECT_GE(profile.Spent(StepPhase::OtherFixedSystems).count(), 0);
    EXPECT_GT(profile.MicrosecondsPerFrame(StepPhase::PhysicsBullet), 0.0);

    world.SetProfile(nullptr);
    physics.SetProfile(nullptr);
    const StepProfile::Clock::duration bullet = profile.Spent(StepPhase::PhysicsBullet);
    world.StepFrames(5);
    EXPECT_EQ(profile.Frames(), 30) << "taken back, it is left alone";
    EXPECT_EQ(profile.Spent(StepPhase::PhysicsBullet), bullet);
}

} // namespace
} // namespace sky::platform::testing
