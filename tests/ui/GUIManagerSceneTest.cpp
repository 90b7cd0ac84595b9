// The HUD as a scene file authors it: data/scenes/Hud.json names every GUIManager field by
// path and binds buttons to its operations by name; it loads, plays, and writes back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "flow/MyGameManager.h"
#include "platform/core/FieldValues.h"
#include "platform/core/World.h"
#include "platform/kit/ProgressBar.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/scenefile/SceneWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "ui/GUIManager.h"
#include "ui/PresentationTypes.h"

namespace sky::ui {
namespace {

using namespace platform;

// The name is relative to the library's content folder, and the written copy is later filed under
// the same name.
constexpr const char* SCENE = "scenes/Hud.json";

// Loads the HUD scene into a fresh test world. Component types have to be registered before a
// scene is loaded, because the file refers to them by name. The level number is shared static
// state, so it is set to 2 here for the level index to show and put back to 0 at the end, where
// later tests expect no leftovers.
class HudScene : public testing::TestWorld {
protected:
    HudScene() {
        RegisterEngineTypes();
        RegisterPresentationTypes();
        flow::MyGameManager::CurLevelNum = 2;
    }
    ~HudScene() override { flow::MyGameManager::CurLevelNum = 0; }

    // The path must lead to an existing entity that carries a T, since both lookups are
    // dereferenced directly. Lookups that may fail go through world.Find() instead.
    template <class T> T& In(const char* path) { return *world.Find(path)->GetComponent<T>(); }
    // The assertion ends only this helper when a click is refused; the calling test is marked as
    // failed but runs on.
    void Click(const char* button) { ASSERT_TRUE(In<Button>(button).Click()) << button; }

    // The data folder is found beside this source file, from the path the compiler recorded for
    // it.
    ContentLibrary library{
        std::make_unique<DirectoryContent>(std::filesystem::path(__FILE__).parent_path() / "data")};
};

TEST_F(HudScene, EveryFieldIsSetByPathAndTheManagerWakesWithIt) {
    const ProblemList problems = library.LoadScene(SCENE, world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    GUIManager& gui = In<GUIManager>("GUI");
    // No frame has run since LoadScene(), so the manager has already woken by the time loading
    // returns.
    EXPECT_EQ(GUIManager::Instance(), &gui);

    EXPECT_EQ(gui.HUDMainCanvas.Get(), &In<Canvas>("HUD"));
    EXPECT_EQ(gui.HUD.Get(), world.Find("HUD"));
    // Asserted rather than expected, because the next check indexes the first bar.
    ASSERT_EQ(gui.HealthBars.size(), 1u);
    EXPECT_EQ(gui.HealthBars[0].Get(), &In<ProgressBar>("HUD/ScoreBar"));
    EXPECT_EQ(gui.PauseScreen.Get(), world.Find("Pause"));
    EXPECT_EQ(gui.DeathScreen.Get(), world.Find("Death"));
    EXPECT_EQ(gui.Buttons.Get(), &In<FadeGroup>("HUD/Buttons"));
    EXPECT_EQ(gui.Joystick.Get(), &In<FadeGroup>("HUD/Joystick"));
    EXPECT_EQ(gui.PointsText.Get(), &In<Text>("HUD/Points"));
    EXPECT_EQ(gui.LevelText.Get(), &In<Text>("HUD/Level"));
    EXPECT_EQ(gui.LevelTxtFrom.Get(), &In<Text>("HUD/LevelFrom"));
    EXPECT_EQ(gui.LevelTxtTo.Get(), &In<Text>("HUD/LevelTo"));
    EXPECT_EQ(gui.coinsValue.Get(), &In<Text>("HUD/Coins"));
    EXPECT_EQ(gui.CanvasStartScreen.Get(), world.Find("Start"));
    EXPECT_EQ(gui.CanvasWonScreen.Get(), world.Find("Won"));
    EXPECT_EQ(gui.CanvasLevelScreen.Get(), world.Find("LevelScreen"));
    EXPECT_EQ(gui.CanvasBossFight.Get(), world.Find("Boss"));
    EXPECT_EQ(gui.LevelTxt.Get(), &In<Text>("HUD/LevelIndex"));
    EXPECT_EQ(gui.EnemyScore.Get(), &In<WorldText>("Scores/Enemy"));
    EXPECT_EQ(gui.PlayerScore.Get(), &In<WorldText>("Scores/Player"));
    EXPECT_EQ(gui.LevelScore.Get(), &In<WorldText>("Scores/Level"));
    // The two times differ from each other, so a scene that filled them the wrong way round would
    // be caught.
    EXPECT_FLOAT_EQ(gui.fadeOutTime, 0.25f);
    EXPECT_FLOAT_EQ(gui.fadeInTime, 0.75f);

    // What creation made of them.
    EXPECT_FLOAT_EQ(gui._initialJoystickAlpha, 0.75f);
    EXPECT_FLOAT_EQ(gui._initialButtonsAlpha, 0.5f);
    EXPECT_EQ(In<Text>("HUD/Coins").text, "0");
    // at() throws on a missing key, so the entry is asserted first. The index leads from a bar's
    // player id to the text on its "Value" child.
    ASSERT_EQ(gui.TxtProgrValues.count("Player1"), 1u);
    EXPECT_EQ(gui.TxtProgrValues.at("Player1").Get(), &In<Text>("HUD/ScoreBar/Value"));

    // The level index and the HUD's fade group are filled in by Start, which runs with the first
    // frame, unlike the values checked above.
    StepFrames(1);
    EXPECT_EQ(In<Text>("HUD/LevelIndex").text, "2");
    EXPECT_EQ(gui.HUDCVGrp.Get(), &In<FadeGroup>("HUD"));
    gui.UpdateHealthBar(1, 0, 4, "Player1");
    EXPECT_EQ(In<Text>("HUD/ScoreBar/Value").text, "1 / 4");
}

TEST_F(HudScene, ButtonsReachTheOperationsByName) {
    ASSERT_TRUE(library.LoadScene(SCENE, world).Empty());
    GUIManager& gui = In<GUIManager>("GUI");
    // Start begins to fade the won screen out; waiting for the whole fade lets the HUD settle
    // before the first click.
    StepSeconds(gui.fadeOutTime);
    ASSERT_FALSE(world.Find("Pause")->IsActiveSelf());

    Click("HUD/PauseButton");
    EXPECT_TRUE(world.Find("Pause")->IsActiveSelf());
    EXPECT_TRUE(In<EventSystem>("EventSystem").sendNavigationEvents);
    // The one click also hides the HUD: its point text goes off at once, while its canvas stays on
    // until the fade ends.
    EXPECT_FALSE(In<Text>("HUD/Points").IsEnabled());
    // Half a second covers both things under way: the player score's count-up, which takes all of
    // it, and the 0.25 s fade of the HUD.
    StepSeconds(0.5);
    EXPECT_EQ(In<WorldText>("Scores/Player").text, "12");
    EXPECT_FALSE(In<Canvas>("HUD").IsEnabled()) << "faded out over the scene's 0.25 s";

    // Written by hand so that the "0" after the click must come from the button and cannot be left
    // over from loading.
    In<WorldText>("Scores/Level").text = "7";
    // This button drives several operations, and no frame runs between the click and the checks,
    // so each result has to be there when the click returns. The level score can be, because a
    // score of zero skips the count-up.
    Click("HUD/NextButton");
    EXPECT_TRUE(In<Canvas>("Won").IsEnabled());
    EXPECT_FALSE(world.Find("Start")->IsActiveSelf());
    EXPECT_TRUE(world.Find("Boss")->IsActiveSelf());
    EXPECT_EQ(In<WorldText>("Scores/Level").text, "0");
    EXPECT_EQ(gui.LevelScoreInt, 0);
    EXPECT_EQ(In<Text>("HUD/Points").text, "00000");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(HudScene, WrittenBackTheSceneLoadsTheSameManager) {
    ASSERT_TRUE(library.LoadScene(SCENE, world).Empty());
    // Written before any frame has run, so Start has not yet changed the texts or hidden a screen.
    const WrittenContent written = WriteScene(world, library, SCENE);
    ASSERT_TRUE(written.problems.Empty()) << written.problems.Text();

    auto content = std::make_unique<MemoryContent>();
    // Filled before the library takes ownership. With only this text inside, the second load
    // cannot fall back on the scene file on disk.
    content->Add(SCENE, written.text);
    ContentLibrary again{std::move(content)};
    World second;
    const ProblemList problems = again.LoadScene(SCENE, second);
    ASSERT_TRUE(problems.Empty()) << problems.Text() << "\nin:\n" << written.text;
    // The two managers refer to objects in different worlds, so their addresses can never match;
    // the fields are compared by description instead.
    EXPECT_EQ(DescribeFields(*second.Find("GUI")->GetComponent<GUIManager>()),
              DescribeFields(In<GUIManager>("GUI")));
}

} // namespace
} // namespace sky::ui
