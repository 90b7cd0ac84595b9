// The menu layer in the game's own scene, as a player goes through it: the start menu with its
// lines and its two side screens, PLAY into the HUD panel, the HUD answering the game's events
// through the scene's bindings, the win with the level-passed screen and the reward, the next
// level behind the loading screen, and the boss canvas. At every step one set of screens is up.
// The sounds of the screens: buttons, the won and lost screens, and the settings' sound switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "flow/FlowTypes.h"
#include "flow/MyGameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Entity.h"
#include "platform/events/GameEvent.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowController.h"
#include "throwing/ThrowingTypes.h"
#include "ui/GUIManager.h"
#include "ui/PresentationTypes.h"
#include "ui/SettingsMenu.h"

namespace sky::ui {
namespace {

using namespace platform;

// The menu layer's screens, each up when active (its fade group does the rest).
const std::vector<std::string> MenuScreens = {"Start", "Character",   "Settings", "HUD",
                                              "Boss",  "LevelPassed", "Reward",   "Loading"};

class MenuGameScene : public testing::TestWorld {
protected:
    MenuGameScene() {
        RegisterEngineTypes();
        flow::RegisterFlowTypes();
        RegisterPresentationTypes();
        targets::RegisterTargetsTypes();
        throwing::RegisterThrowingTypes();
        flow::MyGameManager::CurLevelNum = 0;
    }
    ~MenuGameScene() override { flow::MyGameManager::CurLevelNum = 0; }

    void Load(int levelsPassed, int coins) {
        world.GetSettings().SetInt("MaxPassedLevel", levelsPassed);
        world.GetSettings().SetInt("MyCoins", coins);
        const ProblemList problems = library.LoadScene("scenes/SampleScene.json", world);
        ASSERT_TRUE(problems.Empty()) << problems.Text();
        StepFrames(2);
    }
    void Click(const char* path) {
        Entity* button = world.Find(path);
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->GetComponent<Button>()->Click()) << path;
    }
    void Raise(const char* name) { world.Events().Raise(GameEvent{name, "", {}}); }
    std::string TextOf(const char* path) { return world.Find(path)->GetComponent<Text>()->text; }

    // The menu layer's screens that are up now, in MenuScreens order.
    std::vector<std::string> Up() {
        std::vector<std::string> up;
        for (const std::string& name : MenuScreens) {
            if (world.Find(name)->IsActiveInHierarchy()) {
                up.push_back(name);
            }
        }
        return up;
    }
    bool GuiShown(const char* path) {
        const Entity* screen = world.Find(path);
        return screen->IsActiveInHierarchy() && screen->GetComponent<Canvas>()->IsEnabled();
    }
    using Names = std::vector<std::string>;

    ContentLibrary library{std::make_unique<DirectoryContent>(SKY_CONTENT_DIR)};
};

TEST_F(MenuGameScene, TheStartMenuShowsItsLinesAndLeadsToTheSideScreensAndBack) {
    Load(2, 40);
    EXPECT_EQ(Up(), Names{"Start"});
    EXPECT_EQ(TextOf("Start/Level"), "LEVEL 3");
    EXPECT_EQ(TextOf("Start/Total"), "TOTAL\n 40");
    EXPECT_FALSE(GuiShown("Won"));
    EXPECT_FALSE(GuiShown("Death"));

    Click("Start/Character");
    StepSeconds(1.0);
    EXPECT_EQ(Up(), Names{"Character"});
    EXPECT_NE(world.Find("Character/NameEditorSlot"), nullptr) << "the slot the name editor fills";
    Click("Character/Back");
    StepSeconds(2.0);
    EXPECT_EQ(Up(), Names{"Start"});

    Click("Start/Settings");
    StepSeconds(1.0);
    EXPECT_EQ(Up(), (Names{"Start", "Settings"})) << "the panel lies over the start menu";
    Click("Settings/Low");
    EXPECT_EQ(world.GetSettings().GetInt(SettingsMenu::QUALITY_KEY, -1), SettingsMenu::LowQuality);
    EXPECT_EQ(TextOf("Settings/Quality"), "QUALITY: LOW");
    Click("Settings/Reset");
    EXPECT_TRUE(world.Find("Settings/Confirm")->IsActiveSelf());
    Click("Settings/Confirm/No");
    EXPECT_EQ(world.GetSettings().GetInt("MaxPassedLevel"), 2);
    Click("Settings/Back");
    StepSeconds(2.0);
    EXPECT_EQ(Up(), Names{"Start"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MenuGameScene, PlayBringsTheHudWhichAnswersTheGamesEvents) {
    Load(2, 0);
    Click("Start/Play");
    StepSeconds(0.3);
    EXPECT_EQ(Up(), Names{"HUD"}) << "the start menu went and the HUD came in its place";
    StepSeconds(0.5);
    EXPECT_EQ(world.Find("HUD")->GetComponent<FadeGroup>()->alpha, 1.0f);
    EXPECT_EQ(TextOf("HUD/Level"), "Level 3");
    EXPECT_EQ(TextOf("HUD/LevelFrom"), "3");
    EXPECT_EQ(TextOf("HUD/LevelTo"), "4");
    const Slider& progress = *world.Find("HUD/Progress")->GetComponent<Slider>();
    EXPECT_EQ(progress.GetMaxValue(), static_cast<float>(GUIManager::Instance()->LevelScoreInt));

    Raise("PointUser");
    Raise("3PointUser");
    EXPECT_EQ(TextOf("HUD/Score"), "4");
    EXPECT_EQ(progress.GetValue(), std::min(4.0f, progress.GetMaxValue()));
    EXPECT_EQ(world.Find("HUD/Combos")->GetChildCount(), 2u) << "a combo text on each scoring hit";

    Raise("FEVERUPDATE");
    EXPECT_TRUE(world.Find("HUD/Fever1")->IsActiveSelf());
    EXPECT_FALSE(world.Find("HUD/Fever2")->IsActiveSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MenuGameScene, ThrowingTheFeverWeaponPutsTheFeverIconsOut) {
    Load(0, 0);
    Click("Start/Play");
    StepSeconds(1.0);
    Raise("FEVERUPDATE");
    Raise("FEVERUPDATE");
    ASSERT_TRUE(world.Find("HUD/Fever2")->IsActiveSelf());
    auto& player = *world.Find("Player")->GetComponent<throwing::ThrowController>();
    player.MakeFeverReady();
    player.WeaponThrow();
    StepFrames(1);
    EXPECT_FALSE(world.Find("HUD/Fever1")->IsActiveSelf());
    EXPECT_FALSE(world.Find("HUD/Fever2")->IsActiveSelf());
}

TEST_F(MenuGameScene, AWinShowsTheLevelPassedSetAndNextLevelGoesBehindTheLoadingScreen) {
    Load(0, 5);
    Click("Start/Play");
    StepSeconds(1.0);
    Raise("PointUser");
    Raise("PointUser");
    Raise("SectionCompleted");
    StepSeconds(0.3);
    EXPECT_EQ(Up(), (Names{"LevelPassed", "Reward"}));
    EXPECT_EQ(TextOf("LevelPassed/Info"), "LEVEL 1");
    EXPECT_EQ(TextOf("Reward/Coins"), "+2");
    EXPECT_EQ(TextOf("Reward/Total"), "7") << "every point is a coin";
    EXPECT_TRUE(StepUntil([&] { return GuiShown("Won"); }, 3 * 60)) << "then the next-level button";
    EXPECT_EQ(world.GetSettings().GetInt("MyCoins"), 7);

    Click("Won/Next");
    EXPECT_EQ(log.CountExactly("PRessed next Level: True"), 1);
    EXPECT_TRUE(world.Find("Loading")->IsActiveSelf());
    StepSeconds(0.2);
    EXPECT_EQ(world.Find("Loading")->GetComponent<FadeGroup>()->alpha, 1.0f)
        << "the loading screen covers all";
    StepSeconds(1.0);
    EXPECT_EQ(Up(), Names{"HUD"});
    EXPECT_EQ(TextOf("HUD/Level"), "Level 2");
    EXPECT_EQ(TextOf("HUD/Score"), "0");
    StepSeconds(0.5);
    EXPECT_FALSE(GuiShown("Won"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(MenuGameScene, ALossHidesTheHudForTheDeathScreenAndRestartBringsItBack) {
    Load(0, 0);
    Click("Start/Play");
    StepSeconds(1.0);
    Raise("GameOver");
    StepSeconds(1.2);
    EXPECT_TRUE(Up().empty()) << "the death screen alone";
    EXPECT_TRUE(GuiShown("Death"));
    Click("Death/Restart");
    EXPECT_EQ(log.CountExactly("PRessed next Level: False"), 1);
    StepSeconds(0.6);
    EXPECT_EQ(Up(), Names{"HUD"});
}

TEST_F(MenuGameScene, ABossLevelSwapsTheHudForTheBossCanvasWithTheLevelsPointsAsLives) {
    // Three levels of a group of four passed: the boss-count row announces the fight as the game
    // starts, and the level PLAY starts is the boss level.
    Load(3, 0);
    StepFrames(1);
    EXPECT_EQ(Up(), Names{"Start"}) << "nothing of the boss before the level starts";
    Click("Start/Play");
    StepSeconds(1.0);
    EXPECT_EQ(Up(), Names{"Boss"});
    EXPECT_EQ(TextOf("Boss/Name"), "BOSS");
    const Slider& lives = *world.Find("Boss/Lives")->GetComponent<Slider>();
    const float full = static_cast<float>(GUIManager::Instance()->LevelScoreInt);
    EXPECT_EQ(lives.GetMaxValue(), full);
    Raise("PointUser");
    StepFrames(1);
    EXPECT_EQ(lives.GetValue(), full - 1.0f);
    Raise("SectionCompleted");
    StepSeconds(0.3);
    EXPECT_EQ(Up(), (Names{"LevelPassed", "Reward"})) << "the boss canvas goes with the win";
}

// The game's own clips, made by the build, heard through a recording output.
TEST_F(MenuGameScene, ButtonsAndTheDecisionScreensSoundAndTheSettingsSwitchSilencesThem) {
    auto output = std::make_unique<RecordingAudio>();
    RecordingAudio& heard = *output;
    AudioSystem::Of(world).SetOutput(std::move(output));
    AudioSystem::Of(world).SetClipFolder(SKY_SOUND_DIR);
    Load(0, 0);
    const auto heardOf = [&heard](std::string_view clip) {
        return std::count_if(heard.Plays().begin(), heard.Plays().end(),
                             [clip](const RecordedSound& sound) { return sound.clip == clip; });
    };

    Click("Start/Settings");
    EXPECT_EQ(heardOf("click.wav"), 1);
    EXPECT_EQ(TextOf("Settings/Sound/Label"), "SOUND: ON");
    Click("Settings/Quieter");
    EXPECT_EQ(TextOf("Settings/Volume"), "VOL 70%");
    EXPECT_FLOAT_EQ(world.GetSettings().GetFloat(SettingsMenu::VOLUME_KEY), 0.7f);
    Click("Settings/Sound");
    EXPECT_EQ(world.GetSettings().GetInt(SettingsMenu::SOUND_KEY, -1), 0);
    EXPECT_EQ(TextOf("Settings/Sound/Label"), "SOUND: OFF");
    const std::size_t beforeSilence = heard.Plays().size();
    Click("Settings/Back");
    Click("Start/Play");
    StepSeconds(1.0);
    Raise("GameOver");
    StepSeconds(1.2);
    EXPECT_EQ(heard.Plays().size(), beforeSilence) << "switched off, nothing is heard";

    EXPECT_EQ(heardOf("click.wav"), 3) << "SETTINGS, -, and the switch's own click before it went off";

    world.Find("Menu")->GetComponent<SettingsMenu>()->ToggleSound();
    Click("Death/Restart");
    EXPECT_EQ(heardOf("click.wav"), 4) << "on again";
    StepSeconds(1.0);
    Raise("SectionCompleted");
    EXPECT_EQ(heardOf("won.wav"), 1) << "with the level-passed screen";
    Raise("GameOver");
    StepSeconds(0.9);
    EXPECT_EQ(heardOf("lost.wav"), 0);
    StepSeconds(0.2);
    EXPECT_EQ(heardOf("lost.wav"), 1) << "with the death screen, a second after the loss";
    for (const RecordedSound& sound : heard.Plays()) {
        EXPECT_LE(sound.volume, 0.7f + 1e-6f) << sound.clip << " is under the master volume";
    }
    EXPECT_FALSE(log.Contains("AUDIO:")) << "every clip the scene names is one the build made";
}

} // namespace
} // namespace sky::ui
