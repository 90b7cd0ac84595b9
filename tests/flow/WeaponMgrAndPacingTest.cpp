// The weapon registry's lookup, and the real-time frame pacer with pacing allowed and not.
#include <gtest/gtest.h>

#include <chrono>

#include "flow/ForceRenderRate.h"
#include "flow/WeaponMgr.h"
#include "platform/core/Log.h"
#include "support/TestWorld.h"

namespace sky::flow {
namespace {

using namespace platform;

class WeaponMgrTest : public testing::TestWorld {};

TEST_F(WeaponMgrTest, HandsOutTheTemplateAtAnIndexAndNothingOutsideTheRegistry) {
    Entity& fever = world.CreateEntity("FeverAxe");
    Entity& knife = world.CreateEntity("Knife");
    WeaponMgr& registry = world.CreateEntity("Weapons").AddComponent<WeaponMgr>();
    registry.weaponTemplates = {fever, knife};
    ASSERT_EQ(WeaponMgr::Instance(), &registry);

    EXPECT_EQ(registry.GetWeaponIdx(0), &fever);
    EXPECT_EQ(registry.GetWeaponIdx(1), &knife);
    EXPECT_EQ(registry.GetWeaponIdx(2), nullptr);
    EXPECT_EQ(registry.GetWeaponIdx(-1), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

class ForceRenderRateTest : public testing::TestWorld {
protected:
    ForceRenderRate& pacer = world.CreateEntity("Pacer").AddComponent<ForceRenderRate>();

    double SecondsFor(int frames) {
        const auto start = std::chrono::steady_clock::now();
        StepFrames(frames);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

TEST_F(ForceRenderRateTest, HoldsEachFrameToItsRateInRealTime) {
    world.GetFramePolicy().realTimePacing = true;
    pacer.Rate = 100.0f;
    StepFrames(1);
    EXPECT_EQ(world.GetFramePolicy().vSyncCount, 0);
    EXPECT_EQ(world.GetFramePolicy().targetFrameRate, 9999);

    const float dueBefore = pacer.currentFrameTime;
    // Ten frames at 100 per second can never take less than a tenth of a second.
    EXPECT_GE(SecondsFor(10), 0.095);
    EXPECT_NEAR(pacer.currentFrameTime - dueBefore, 0.1f, 1e-4f);
}

TEST_F(ForceRenderRateTest, RunsAtFullSpeedWhenRealTimePacingIsOff) {
    pacer.Rate = 1.0f;
    // Paced, a hundred frames at one a second would take over a minute and a half.
    EXPECT_LT(SecondsFor(100), 30.0);
}

} // namespace
} // namespace sky::flow
