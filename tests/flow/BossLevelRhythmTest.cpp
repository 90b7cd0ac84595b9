// Which levels are boss levels: the one built after a "BOSSFIGHT", marked at the spawner when a
// level operation is about to build ("RESETCAM"), played again as one when lost and settled only
// by its own win; with the HUD's boss-count row announcing the fight, every fourth level.
#include <gtest/gtest.h>

#include <string>

#include "flow/BossLevelRhythm.h"
#include "flow/GameEvents.h"
#include "flow/LevelIndex.h"
#include "flow/LevelSectionSpawner.h"
#include "platform/core/Entity.h"
#include "platform/events/GameEvent.h"
#include "support/TestWorld.h"
#include "ui/GuiHelper.h"

namespace sky::flow {
namespace {

using namespace platform;

class BossLevels : public testing::TestWorld {
protected:
    ~BossLevels() override { CurrentLevelIndex = 0; }

    // What a level operation asks of the spawner before it builds, and the level start after.
    bool NextBuildIsBossLevel() {
        RaiseGameEvent(world.Events(), GameEvents::RESETCAM);
        const bool boss = spawner.IsBossLevel();
        RaiseGameEvent(world.Events(), GameEvents::SectionStart);
        return boss;
    }
    void Win() { RaiseGameEvent(world.Events(), GameEvents::SectionCompleted); }
    void Lose() { RaiseGameEvent(world.Events(), GameEvents::GameOver); }

    LevelSectionSpawner& spawner = world.CreateEntity("Spawner").AddComponent<LevelSectionSpawner>();
    Entity& manager = world.CreateEntity("GameManager");
    BossLevelRhythm& rhythm = manager.AddComponent<BossLevelRhythm>();
};

TEST_F(BossLevels, TheLevelAfterABossFightIsABossLevelUntilItIsWon) {
    EXPECT_FALSE(NextBuildIsBossLevel()) << "no fight announced";
    RaiseGameEvent(world.Events(), GameEvents::BOSSFIGHT);
    Win();
    EXPECT_TRUE(NextBuildIsBossLevel());
    Lose();
    EXPECT_TRUE(NextBuildIsBossLevel()) << "lost, and played again";
    Win();
    EXPECT_FALSE(NextBuildIsBossLevel());
}

TEST_F(BossLevels, EachAttemptAtABossLevelRunsTheSceneActions) {
    Entity& canvas = world.CreateEntity("BossCanvas");
    canvas.SetActive(false);
    ActionArgument show;
    show.kind = ArgumentKind::Bool;
    show.boolValue = true;
    rhythm.onBossLevelStart.actions.push_back({Ref<Object>(canvas), "SetActive", show});
    NextBuildIsBossLevel();
    EXPECT_FALSE(canvas.IsActiveSelf());
    RaiseGameEvent(world.Events(), GameEvents::BOSSFIGHT);
    Win();
    NextBuildIsBossLevel();
    EXPECT_TRUE(canvas.IsActiveSelf());
    canvas.SetActive(false);
    Lose();
    NextBuildIsBossLevel();
    EXPECT_TRUE(canvas.IsActiveSelf()) << "the replay is a boss level too";
}

TEST_F(BossLevels, WithTheBossCountRowEveryFourthLevelReachedIsABossLevel) {
    // The row needs no icons to count; its third mark of a group is the fight.
    world.CreateEntity("Counters").AddComponent<ui::GuiHelper>();
    StepFrames(1);
    std::string pattern;
    for (int level = 0; level < 12; ++level) {
        pattern += NextBuildIsBossLevel() ? 'B' : '.';
        if (level == 5) {
            Lose();
            pattern += NextBuildIsBossLevel() ? 'b' : '_';
        }
        Win();
    }
    EXPECT_EQ(pattern, "...B.._.B...B");
}

TEST_F(BossLevels, AGameResumedOnTheFourthLevelOfAGroupStartsWithItsBossLevel) {
    CurrentLevelIndex = 7;
    world.CreateEntity("Counters").AddComponent<ui::GuiHelper>();
    StepFrames(1);
    EXPECT_TRUE(NextBuildIsBossLevel());
}

} // namespace
} // namespace sky::flow
