// Which levels are boss levels: every fourth level the player reaches, counted from the level
// the game starts at and on past the last design record, marked at the spawner when a level
// operation is about to build ("RESETCAM"); a lost one stays a boss level.
#include <gtest/gtest.h>

#include <string>

#include "flow/BossLevelRhythm.h"
#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/MyGameManager.h"
#include "platform/core/Entity.h"
#include "platform/events/GameEvent.h"
#include "support/TestWorld.h"

namespace sky::flow {
namespace {

using namespace platform;

class BossLevels : public testing::TestWorld {
protected:
    BossLevelRhythm& Rhythm(int startLevel) {
        MyGameManager::CurLevelNum = startLevel;
        return world.CreateEntity("GameManager").AddComponent<BossLevelRhythm>();
    }

    // What a level operation asks of the spawner before it builds, and the level start after.
    bool NextBuildIsBossLevel() {
        RaiseGameEvent(world.Events(), GameEvents::RESETCAM);
        const bool boss = spawner.IsBossLevel();
        RaiseGameEvent(world.Events(), GameEvents::SectionStart);
        return boss;
    }
    void Win() { RaiseGameEvent(world.Events(), GameEvents::SectionCompleted); }

    LevelSectionSpawner& spawner = world.CreateEntity("Spawner").AddComponent<LevelSectionSpawner>();
};

TEST_F(BossLevels, EveryFourthLevelReachedIsABossLevelPastTheLastRecordToo) {
    Rhythm(0);
    std::string pattern;
    for (int level = 0; level < 12; ++level) {
        pattern += NextBuildIsBossLevel() ? 'B' : '.';
        Win();
    }
    EXPECT_EQ(pattern, "...B...B...B");
}

TEST_F(BossLevels, ALostBossLevelIsMarkedAgainAndTheCountStartsAtTheStoredLevel) {
    Rhythm(2);
    EXPECT_FALSE(NextBuildIsBossLevel()) << "the third level";
    Win();
    EXPECT_TRUE(NextBuildIsBossLevel()) << "the fourth";
    RaiseGameEvent(world.Events(), GameEvents::GameOver);
    EXPECT_TRUE(NextBuildIsBossLevel()) << "lost, and played again";
    Win();
    EXPECT_FALSE(NextBuildIsBossLevel());
}

TEST_F(BossLevels, ARhythmOfZeroMakesNoBossLevels) {
    Rhythm(3).everyNthLevel = 0;
    EXPECT_FALSE(NextBuildIsBossLevel());
}

} // namespace
} // namespace sky::flow
