// The game's own scene played end to end with scripted presses: the player throwing through every
// gate wins the first level, a player who never throws loses a random level to an opponent, whose
// restart repeats the layout, three missed knives lose a level, and the timed round of targets is
// won when its clock runs out. And how the player finds its own thrower among the four.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/FlowTypes.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/MyGameManager.h"
#include "platform/core/Entity.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "targets/RagdollScript.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowController.h"
#include "throwing/ThrowingTypes.h"
#include "ui/GuiHelper.h"
#include "ui/PresentationTypes.h"

namespace sky::throwing {
namespace {

using platform::Entity;

// A hold that sends the player's knife through the middle of its section's gate.
constexpr int GateHoldFrames = 32;

class GameScene : public testing::TestWorld {
protected:
    GameScene() {
        platform::RegisterEngineTypes();
        flow::RegisterFlowTypes();
        ui::RegisterPresentationTypes();
        targets::RegisterTargetsTypes();
        RegisterThrowingTypes();
    }

    // Loads the scene with `level` as the levels already passed, then presses PLAY.
    void Play(int level) {
        world.GetSettings().SetInt("MaxPassedLevel", level);
        const platform::ProblemList problems = library.LoadScene("scenes/SampleScene.json", world);
        ASSERT_TRUE(problems.Empty()) << problems.Text();
        StepFrames(2);
        Click("Start/Play");
        ASSERT_FALSE(Player().WeaponCycle().notReady) << "PLAY lets everyone throw";
    }

    void Click(const char* path) {
        Entity* button = world.Find(path);
        ASSERT_NE(button, nullptr) << path;
        button->GetComponent<platform::Button>()->Click();
    }

    ThrowController& Player() { return *world.Find("Player")->GetComponent<ThrowController>(); }

    // Whether the player could throw now: a weapon in the hand, standing, no pull under way.
    bool PlayerReady() {
        const ThrowController& player = Player();
        return !player.WeaponCycle().notReady && player.WeaponCycle().hasWeapon &&
               !player.WeaponCycle().pulling && !player.Travel().runNow;
    }

    // Waits until the player can throw, then holds for `frames` and lets go; false when the
    // player never got ready.
    bool Throw(int frames) {
        if (!StepUntil([&] { return PlayerReady(); }, 10 * 60)) {
            return false;
        }
        input.PressAt(Frame() + 1);
        input.ReleaseAt(Frame() + 1 + frames);
        StepFrames(frames + 2);
        return true;
    }

    // The player throws through its gate whenever it can, until `done` or `maxFrames`.
    bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
        const std::int64_t last = Frame() + maxFrames;
        while (Frame() < last) {
            if (done()) {
                return true;
            }
            if (PlayerReady()) {
                input.PressAt(Frame() + 1);
                input.ReleaseAt(Frame() + 1 + GateHoldFrames);
                StepFrames(GateHoldFrames + 2);
            } else {
                StepFrames(1);
            }
        }
        return done();
    }

    bool ScreenShown(const char* path) {
        const Entity* screen = world.Find(path);
        const auto* canvas = screen != nullptr ? screen->GetComponent<platform::Canvas>() : nullptr;
        return canvas != nullptr && canvas->IsEnabled() && screen->IsActiveInHierarchy();
    }

    // Enemies standing in the sections of the built level, none of them hit yet.
    int FreshEnemies() {
        int fresh = 0;
        for (const auto& section : flow::LevelSectionSpawner::Instance()->listSections) {
            if (const Entity* built = section.Get()) {
                for (const targets::RagdollScript* enemy :
                     built->GetComponentsInChildren<targets::RagdollScript>()) {
                    fresh += enemy->GotAimed ? 0 : 1;
                }
            }
        }
        return fresh;
    }

    // The templates the current level was built from, in chain order.
    std::vector<std::string> Layout() {
        std::vector<std::string> names;
        for (const auto& section : flow::LevelSectionSpawner::Instance()->listSections) {
            names.push_back(section.Get() != nullptr ? section.Get()->GetName() : "(gone)");
        }
        return names;
    }

    platform::ContentLibrary library{std::make_unique<platform::DirectoryContent>(SKY_CONTENT_DIR)};
};

TEST_F(GameScene, ThePlayersThrowerAloneWearsTheMarkerAndEveryThrowerHasAColourOfItsOwn) {
    Play(0);
    std::vector<platform::Color> bodies;
    for (const char* name : {"Player", "Lefty", "Righty", "Rival"}) {
        SCOPED_TRACE(name);
        const Entity* thrower = world.Find(name);
        ASSERT_NE(thrower, nullptr);
        const Entity* marker = world.Find(std::string(name) + "/Marker");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->IsActiveInHierarchy(), std::string(name) == "Player");
        const Entity* body = world.Find(std::string(name) + "/Body");
        ASSERT_NE(body, nullptr);
        const platform::Color drawn = body->GetComponent<platform::MeshRenderer>()->GetDrawColor(0);
        for (const platform::Color& other : bodies) {
            EXPECT_NE(drawn, other);
        }
        bodies.push_back(drawn);
    }
}

TEST_F(GameScene, ThePlayerThrowingThroughEveryGateWinsTheFirstLevel) {
    Play(0);
    ASSERT_EQ(flow::LevelSectionSpawner::Instance()->listSections.size(), 7u);
    ASSERT_TRUE(PlayUntil([&] { return events.Count("SectionCompleted") > 0; }, 60 * 60))
        << "the level never ended; gates passed: " << events.Count("SECTIONDONE", "Player") << "\n"
        << ::testing::PrintToString(events.Sequence());
    EXPECT_EQ(events.Count("GameOver"), 0);
    EXPECT_EQ(events.Count("SECTIONDONE", "Player"), 7);
    EXPECT_EQ(events.Count("LASTHOLE", "Player"), 1);

    EXPECT_TRUE(StepUntil([&] { return ScreenShown("Won"); }, 4 * 60)) << "the won screen comes";
    EXPECT_EQ(world.GetSettings().GetInt("MaxPassedLevel"), 1);
    EXPECT_EQ(flow::MyGameManager::CurLevelNum, 1);

    // Next level builds the second record and locks everyone until the player's second press.
    Click("Won/Next");
    EXPECT_EQ(events.Count("SectionStart", "RESTART"), 1);
    EXPECT_EQ(Layout(), (std::vector<std::string>{"SectionEnemies(Clone)", "SectionShields(Clone)",
                                                  "SectionLong(Clone)", "SectionCrates(Clone)",
                                                  "SectionShields(Clone)", "SectionOpen(Clone)"}));
    EXPECT_TRUE(Player().WeaponCycle().notReady);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

TEST_F(GameScene, AnOpponentFinishingFirstLosesTheLevelAndTheRestartRepeatsItsLayout) {
    // The sixth level, the first drawn at random after the boss level and the timed round.
    Play(5);
    const flow::LevelSectionSpawner& spawner = *flow::LevelSectionSpawner::Instance();
    ASSERT_TRUE(spawner.CurrentLevelData.randomCreation) << "the sixth level is drawn at random";
    const std::vector<std::string> layout = Layout();
    ASSERT_EQ(layout.size(), 6u);
    const flow::SectionColors colors = spawner.CurrentSectionColor;
    const int enemies = FreshEnemies();
    ASSERT_GT(enemies, 0);

    // The player never throws.
    ASSERT_TRUE(StepUntil([&] { return events.Count("GameOver") > 0; }, 3 * 60 * 60)) << "nobody finished";
    EXPECT_EQ(events.Count("SectionCompleted"), 0);
    EXPECT_EQ(events.Count("SECTIONDONE", "Player"), 0);
    EXPECT_TRUE(StepUntil([&] { return ScreenShown("Death"); }, 2 * 60)) << "the death screen comes";
    EXPECT_EQ(world.GetSettings().GetInt("MaxPassedLevel"), 5) << "nothing passed";

    Click("Death/Restart");
    StepSeconds(0.6);
    EXPECT_FALSE(ScreenShown("Death")) << "it fades out";
    EXPECT_EQ(Layout(), layout) << "a lost random level is replayed as it was";
    EXPECT_EQ(FreshEnemies(), enemies) << "with every enemy back, whatever the opponents knocked over";
    EXPECT_EQ(spawner.CurrentSectionColor.GroundColor, colors.GroundColor);
    EXPECT_EQ(spawner.CurrentSectionColor.fogColor, colors.fogColor);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

// Holds that miss the first level's gates: one too long sticks in the net above the gate, one
// too short drops under it into the water. Each zone counts the player once per level.
constexpr int OverTheGateHoldFrames = 50;
constexpr int UnderTheGateHoldFrames = 21;

TEST_F(GameScene, ThreeMissedKnivesLoseTheLevelAndTheRestartRebuildsIt) {
    Play(0);
    const std::vector<std::string> layout = Layout();
    // The enemy in the player's lane stops a low knife: hit it first and let it be cleared away.
    ASSERT_TRUE(Throw(UnderTheGateHoldFrames));
    StepSeconds(targets::RagdollScript::DeadRemovalDelay + 0.5);
    ASSERT_EQ(events.Count("PointUser"), 1);
    ASSERT_TRUE(Throw(UnderTheGateHoldFrames));
    ASSERT_TRUE(Throw(OverTheGateHoldFrames));
    // About a second in the air, and the zone tells a second after the knife came in.
    StepSeconds(2.2);
    EXPECT_EQ(events.Count("MissedKnife", "Player"), 2) << ::testing::PrintToString(events.Sequence());
    EXPECT_EQ(events.Count("GameOver"), 0) << "two misses are forgiven";

    // Through the first gate, then over the second one.
    ASSERT_TRUE(Throw(GateHoldFrames));
    ASSERT_TRUE(StepUntil([&] { return Player().Travel().startSection == 1 && PlayerReady(); }, 6 * 60));
    ASSERT_TRUE(Throw(OverTheGateHoldFrames));
    ASSERT_TRUE(StepUntil([&] { return events.Count("GameOver") > 0; }, 3 * 60))
        << ::testing::PrintToString(events.Sequence());
    EXPECT_EQ(events.Count("MissedKnife", "Player"), 3);
    EXPECT_EQ(events.Count("MissedKnife"), 3) << "no opponent's weapon reaches the player's lane";
    EXPECT_EQ(events.Count("SectionCompleted"), 0);
    EXPECT_TRUE(StepUntil([&] { return ScreenShown("Death"); }, 2 * 60)) << "the death screen comes";
    EXPECT_EQ(world.GetSettings().GetInt("MaxPassedLevel"), 0) << "nothing passed";

    Click("Death/Restart");
    StepSeconds(0.6);
    EXPECT_FALSE(ScreenShown("Death"));
    EXPECT_EQ(Layout(), layout) << "the same level again";
    EXPECT_EQ(world.Find("Counters")->GetComponent<ui::GuiHelper>()->missedIconIndexToChange, 0)
        << "with the missed row cleared";
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

// The fifth level: one island of targets, no gate, a 25 s clock on the HUD.
constexpr int TimedLevel = 4;
constexpr double TimedLevelSeconds = 25.0;

TEST_F(GameScene, TheTimedRoundIsWonWhenItsClockRunsOutAndItsTargetsScore) {
    Play(TimedLevel);
    ASSERT_EQ(Layout(), (std::vector<std::string>{"SectionTargets(Clone)"}));
    const Entity* clock = world.Find("HUD/Clock");
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(StepUntil([&] { return clock->IsActiveInHierarchy(); }, 30))
        << "the clock shows with the HUD";
    const auto& time = *world.Find("HUD/Clock/Time")->GetComponent<platform::Text>();
    EXPECT_EQ(time.text, "00:25");

    // The nearest enemy in the player's lane stands about 3 ahead: a short hold reaches it.
    ASSERT_TRUE(Throw(4));
    StepSeconds(2.0);
    EXPECT_GE(events.Count("PointUser"), 1) << "a hit target scores";

    ASSERT_TRUE(StepUntil([&] { return events.Count("SectionCompleted") > 0; },
                          static_cast<int>(TimedLevelSeconds * 60)));
    EXPECT_NEAR(static_cast<double>(Frame()) / 60.0, TimedLevelSeconds, 0.2) << "won on the clock";
    EXPECT_EQ(time.text, "00:00");
    EXPECT_FLOAT_EQ(world.Find("HUD/Clock/Bar/Fill")->GetComponent<platform::Image>()->GetFillAmount(), 1.0f);
    EXPECT_EQ(events.Count("GameOver"), 0);
    EXPECT_EQ(events.Count("SECTIONDONE"), 0) << "nobody races";
    EXPECT_TRUE(StepUntil([&] { return ScreenShown("Won"); }, 4 * 60)) << "the won screen comes";
    EXPECT_EQ(world.GetSettings().GetInt("MaxPassedLevel"), TimedLevel + 1);

    Click("Won/Next");
    EXPECT_FALSE(clock->IsActiveInHierarchy()) << "and goes with it";
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

} // namespace
} // namespace sky::throwing
