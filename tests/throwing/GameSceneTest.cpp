// The game's own scene played end to end with scripted presses: the player throwing through every
// gate wins the first level, and a player who never throws loses a random level to an opponent,
// whose restart repeats the layout. And how the player finds its own thrower among the four.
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
#include "support/TestWorld.h"
#include "targets/RagdollScript.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowController.h"
#include "throwing/ThrowingTypes.h"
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
    ASSERT_EQ(flow::LevelSectionSpawner::Instance()->listSections.size(), 3u);
    ASSERT_TRUE(PlayUntil([&] { return events.Count("SectionCompleted") > 0; }, 60 * 60))
        << "the level never ended; gates passed: " << events.Count("SECTIONDONE", "Player") << "\n"
        << ::testing::PrintToString(events.Sequence());
    EXPECT_EQ(events.Count("GameOver"), 0);
    EXPECT_EQ(events.Count("SECTIONDONE", "Player"), 3);
    EXPECT_EQ(events.Count("LASTHOLE", "Player"), 1);

    EXPECT_TRUE(StepUntil([&] { return ScreenShown("Won"); }, 4 * 60)) << "the won screen comes";
    EXPECT_EQ(world.GetSettings().GetInt("MaxPassedLevel"), 1);
    EXPECT_EQ(flow::MyGameManager::CurLevelNum, 1);

    // Next level builds the second record and locks everyone until the player's second press.
    Click("Won/Next");
    EXPECT_EQ(events.Count("SectionStart", "RESTART"), 1);
    EXPECT_EQ(Layout(), (std::vector<std::string>{"SectionEnemies(Clone)", "SectionShields(Clone)",
                                                  "SectionLong(Clone)"}));
    EXPECT_TRUE(Player().WeaponCycle().notReady);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

TEST_F(GameScene, AnOpponentFinishingFirstLosesTheLevelAndTheRestartRepeatsItsLayout) {
    Play(2);
    const flow::LevelSectionSpawner& spawner = *flow::LevelSectionSpawner::Instance();
    ASSERT_TRUE(spawner.CurrentLevelData.randomCreation) << "the third level is drawn at random";
    const std::vector<std::string> layout = Layout();
    ASSERT_EQ(layout.size(), 4u);
    const flow::SectionColors colors = spawner.CurrentSectionColor;
    const int enemies = FreshEnemies();
    ASSERT_GT(enemies, 0);

    // The player never throws.
    ASSERT_TRUE(StepUntil([&] { return events.Count("GameOver") > 0; }, 3 * 60 * 60)) << "nobody finished";
    EXPECT_EQ(events.Count("SectionCompleted"), 0);
    EXPECT_EQ(events.Count("SECTIONDONE", "Player"), 0);
    EXPECT_TRUE(StepUntil([&] { return ScreenShown("Death"); }, 2 * 60)) << "the death screen comes";
    EXPECT_EQ(world.GetSettings().GetInt("MaxPassedLevel"), 2) << "nothing passed";

    Click("Death/Restart");
    StepSeconds(0.6);
    EXPECT_FALSE(ScreenShown("Death")) << "it fades out";
    EXPECT_EQ(Layout(), layout) << "a lost random level is replayed as it was";
    EXPECT_EQ(FreshEnemies(), enemies) << "with every enemy back, whatever the opponents knocked over";
    EXPECT_EQ(spawner.CurrentSectionColor.GroundColor, colors.GroundColor);
    EXPECT_EQ(spawner.CurrentSectionColor.fogColor, colors.fogColor);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

} // namespace
} // namespace sky::throwing
