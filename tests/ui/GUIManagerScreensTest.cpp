// The HUD's screens: fades on game time that switch only the canvas, screens without a fade
// group switched at once, the pause screen, the HUD canvas itself, the navigation flag that
// follows them, and what Start shows and hides before the first frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HudFixture.h"
#include "flow/GameEvents.h"

namespace sky::ui::test {
namespace {

using HudScreens = HudFixture;

TEST_F(HudScreens, StartShowsTheLevelIndexAndPointsAndHidesPauseDeathAndWon) {
    // Set before waking, so the text must change from its untouched marker to "4" when Start runs
    // and not earlier.
    flow::MyGameManager::CurLevelNum = 4;
    Wake();
    EXPECT_EQ(levelIndex.text, HudFixture::UNTOUCHED) << "nothing before the first frame";
    EXPECT_EQ(gui.HUDCVGrp.Get(), nullptr);

    StepFrames(1);
    EXPECT_EQ(levelIndex.text, "4");
    EXPECT_EQ(points.text, "00000");
    EXPECT_EQ(gui.HUDCVGrp.Get(), &hudGroup) << "taken from the root canvas";
    EXPECT_FALSE(pauseScreen.IsActiveSelf());
    EXPECT_TRUE(deathScreen.IsActiveSelf());
    EXPECT_FALSE(CanvasOn(deathScreen)) << "no fade group: its canvas goes off at once";
    EXPECT_TRUE(CanvasOn(wonScreen)) << "fading out";
    EXPECT_FALSE(Navigation());

    // The won screen has a fade group, so its canvas needs the full fade time to go off, and its
    // entity stays active throughout.
    StepSeconds(gui.fadeOutTime);
    EXPECT_FALSE(CanvasOn(wonScreen));
    EXPECT_TRUE(wonScreen.IsActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 0.0f);
    EXPECT_TRUE(CanvasOn(levelScreen)) << "Start leaves the other screens alone";
    EXPECT_TRUE(startScreen.IsActiveSelf());
}

TEST_F(HudScreens, HidingAFadingScreenRampsItsGroupDownThenSwitchesOffOnlyItsCanvas) {
    Begin();
    gui.SetWonScreen(true);
    EXPECT_TRUE(CanvasOn(wonScreen));
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 1.0f / 30.0f) << "the first step is taken at once";
    // At 60 frames a second the half-second fade has 30 steps. The call itself took the first, so
    // 29 more reach full opacity.
    StepFrames(29);
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 1.0f);

    gui.SetWonScreen(false);
    EXPECT_FALSE(Navigation());
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 29.0f / 30.0f);
    // One step down was taken by the call, leaving 29/30. Fourteen more leave 15/30, compared with
    // a tolerance because the steps add up rounding.
    StepFrames(14);
    EXPECT_NEAR(Alpha(wonScreen), 0.5f, 1e-6f);
    // The last fifteen steps bring the group to 0 with the canvas still on; switching it off takes
    // one more frame.
    StepFrames(15);
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 0.0f);
    EXPECT_TRUE(CanvasOn(wonScreen)) << "switched off after the ramp";
    StepFrames(1);
    EXPECT_FALSE(CanvasOn(wonScreen)) << "after fadeOutTime";
    EXPECT_TRUE(wonScreen.IsActiveSelf());
    // Only the canvas is switched. The group stays enabled, ready to ramp up again on the next
    // show.
    EXPECT_TRUE(wonScreen.GetComponent<FadeGroup>()->IsEnabled());
}

TEST_F(HudScreens, ShowingAfterADelayWaitsThenFadesInOverFadeInTime) {
    Begin();
    ASSERT_FALSE(CanvasOn(wonScreen));
    // A quarter of a second is 15 frames, so each step of this fade is 1/15. The first is taken on
    // the same frame the delay ends, which is frame 60.
    gui.fadeInTime = 0.25f;
    gui.SetWonScreen(true, 1.0f);
    EXPECT_TRUE(Navigation()) << "navigation follows at once, not after the delay";
    StepFrames(59);
    EXPECT_FALSE(CanvasOn(wonScreen));
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 0.0f);
    StepFrames(1);
    EXPECT_TRUE(CanvasOn(wonScreen)) << "1 s is 60 frames";
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 1.0f / 15.0f);
    StepFrames(14);
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 1.0f) << "0.25 s is 15 frames";
    EXPECT_TRUE(wonScreen.IsActiveSelf());

    gui.SetLevelScreen(false, 0.5f);
    // Hiding waits the same way: 30 frames of delay, with the first step down on the 30th. After
    // 29 the screen is still at full opacity, after 59 it has reached 0, and on the 60th its
    // canvas goes off.
    StepFrames(29);
    EXPECT_FLOAT_EQ(Alpha(levelScreen), 1.0f) << "still waiting";
    StepFrames(30);
    EXPECT_TRUE(CanvasOn(levelScreen));
    StepFrames(1);
    EXPECT_FALSE(CanvasOn(levelScreen)) << "0.5 s of delay, then 0.5 s of fade";
}

TEST_F(HudScreens, ZeroFadeTimesLandOnTheEndOpacityAtOnce) {
    Begin();
    // No frame is stepped in this test, so with zero times both the opacity and the canvas must
    // reach their end inside the call.
    gui.fadeInTime = 0.0f;
    gui.fadeOutTime = 0.0f;
    gui.SetWonScreen(true);
    EXPECT_TRUE(CanvasOn(wonScreen));
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 1.0f);
    gui.SetWonScreen(false);
    EXPECT_FALSE(CanvasOn(wonScreen));
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 0.0f);
}

TEST_F(HudScreens, TheNewestSwitchOfAScreenWinsOverAnOlderDelayedOne) {
    Begin();
    gui.SetWonScreen(true, 2.0f);
    StepFrames(10);
    gui.SetWonScreen(false);
    // The dropped show was due 120 frames after it was asked for. Ten have passed, and these 180
    // run well beyond that point, so a show that survived would be seen here.
    StepSeconds(3.0);
    EXPECT_FALSE(CanvasOn(wonScreen));
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 0.0f);

    // Other screens' fades are their own.
    gui.SetLevelScreen(false, 0.0f);
    // Asked for while the level screen's fade is still running. If the screens shared one running
    // fade, this show would cut that hide short.
    gui.SetWonScreen(true);
    StepSeconds(0.5);
    EXPECT_FALSE(CanvasOn(levelScreen));
    EXPECT_TRUE(CanvasOn(wonScreen));
}

// A switch that takes over from a fade still ramping first lands that fade on its end, so that
// nothing hangs half-way through the new switch's delay; then the new fade runs as usual.
TEST_F(HudScreens, ADelayedSwitchTakingOverFromARampLandsTheRampOnItsEndFirst) {
    const struct {
        const char* what;
        bool rampShows;
        // What the screen shows through the new switch's delay, and where that switch ends.
        float alphaThroughDelay;
        // The canvas has to agree with the opacity: off while a landed hide waits at 0, on while a
        // landed show waits at 1.
        bool canvasThroughDelay;
        float alphaAtEnd;
    } rows[] = {
        {"a hide cut short by a delayed show", false, 0.0f, false, 1.0f},
        {"a show cut short by a delayed hide", true, 1.0f, true, 0.0f},
    };
    Begin();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Settled on the opposite end, then two frames into the ramp.
        gui.SetWonScreen(!row.rampShows);
        // One second is longer than either fade, so the screen rests on its end before the ramp
        // begins.
        StepSeconds(1.0);
        gui.SetWonScreen(row.rampShows);
        // With the step taken by the call, three of 30 steps are done: about 0.1 on the way up or
        // 0.9 on the way down. The assertions below confirm the ramp really is half-way, or
        // landing it would prove nothing.
        StepFrames(2);
        ASSERT_GT(Alpha(wonScreen), 0.0f);
        ASSERT_LT(Alpha(wonScreen), 1.0f);

        gui.SetWonScreen(!row.rampShows, 1.0f);
        // The delay is 60 frames. The loop checks before each step, starting right after the call,
        // and leaves after 59 steps, one frame short of the new fade.
        for (int frame = 0; frame < 59; ++frame) {
            ASSERT_FLOAT_EQ(Alpha(wonScreen), row.alphaThroughDelay) << "frame " << frame << " of the delay";
            ASSERT_EQ(CanvasOn(wonScreen), row.canvasThroughDelay) << "frame " << frame << " of the delay";
            StepFrames(1);
        }
        // These 60 frames hold the last frame of the delay, the 30 steps of the fade and the
        // canvas switch after a hide.
        StepSeconds(1.0);
        EXPECT_FLOAT_EQ(Alpha(wonScreen), row.alphaAtEnd);
        EXPECT_EQ(CanvasOn(wonScreen), row.alphaAtEnd > 0.0f);
    }
}

// A level start drops the won or death screen the attempt before asked for and is still waiting
// to show; a fade already on screen plays out (the screen's own button hides it).
TEST_F(HudScreens, ALevelStartDropsTheShowsStillWaitingOutTheirDelay) {
    Begin();
    gui.SetWonScreen(true, 2.0f);
    // Sets up a fade that is under way at the level start: the level screen is hidden for 30
    // frames, then shown again, and ten frames in it is still ramping up. The won screen has by
    // then waited 40 of its 120 frames.
    gui.SetLevelScreen(false, 0.0f);
    StepSeconds(0.5);
    gui.SetLevelScreen(true, 0.0f);
    StepFrames(10);
    RaiseGameEvent(world.Events(), flow::GameEvents::SectionStart, flow::GameEvents::RESTART);
    EXPECT_FALSE(Navigation()) << "the screen it was on for never comes";
    // Runs past the moment the dropped show was due, so it would appear here if it were still
    // waiting.
    StepSeconds(3.0);
    EXPECT_FALSE(CanvasOn(wonScreen));
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 0.0f);
    EXPECT_TRUE(CanvasOn(levelScreen));
    EXPECT_FLOAT_EQ(Alpha(levelScreen), 1.0f) << "the fade under way went on to its end";

    // Shows asked for in the new attempt come as asked.
    gui.SetWonScreen(true, 1.0f);
    // One second of delay and half a second of fade, 90 frames in all.
    StepSeconds(1.5);
    EXPECT_FLOAT_EQ(Alpha(wonScreen), 1.0f);
}

TEST_F(HudScreens, ScreensWithoutAFadeGroupSwitchAtOnceWhateverTheDelay) {
    Begin();
    const struct {
        const char* name;
        std::function<void(bool)> set;
        Entity& screen;
        // True where only the canvas is switched and the entity stays active, as for the death
        // screen; the other two switch the entity itself.
        bool switchesCanvas;
    } rows[] = {
        {"start", [this](bool on) { gui.SetStartScreen(on); }, startScreen, false},
        {"boss", [this](bool on) { gui.SetBossScreen(on); }, bossScreen, false},
        {"death", [this](bool on) { gui.SetDeathScreen(on, 1.0f); }, deathScreen, true},
    };
    for (const auto& row : rows) {
        // Off, on, off covers both directions of the switch from either starting state. No frame
        // is stepped, so the one-second delay given to the death screen would show up as a failure
        // if it were obeyed.
        for (const bool on : {false, true, false}) {
            SCOPED_TRACE(std::string(row.name) + (on ? " on" : " off"));
            row.set(on);
            EXPECT_EQ(Navigation(), on);
            if (row.switchesCanvas) {
                EXPECT_EQ(CanvasOn(row.screen), on);
                EXPECT_TRUE(row.screen.IsActiveSelf());
            } else {
                EXPECT_EQ(row.screen.IsActiveSelf(), on);
            }
        }
    }
}

TEST_F(HudScreens, PauseScreenTogglesItsEntityAndNavigation) {
    Begin();
    // Pausing has no fade: the entity and the navigation flag both change within the call.
    gui.SetPauseScreen(true);
    EXPECT_TRUE(pauseScreen.IsActiveSelf());
    EXPECT_TRUE(Navigation());
    gui.SetPauseScreen(false);
    EXPECT_FALSE(pauseScreen.IsActiveSelf());
    EXPECT_FALSE(Navigation());
}

TEST_F(HudScreens, HudFadesItsCanvasAndSwitchesItsPointAndLevelTexts) {
    Begin();
    gui.SetHUDActive(false);
    EXPECT_FALSE(points.IsEnabled());
    EXPECT_FALSE(level.IsEnabled());
    EXPECT_TRUE(levelTo.IsEnabled()) << "only the point and level texts";
    StepSeconds(gui.fadeOutTime);
    EXPECT_FALSE(hudCanvas.IsEnabled());
    EXPECT_FLOAT_EQ(hudGroup.alpha, 0.0f);
    EXPECT_TRUE(hudRoot.IsActiveSelf());

    gui.SetHUDActive(true);
    EXPECT_TRUE(hudCanvas.IsEnabled());
    EXPECT_TRUE(points.IsEnabled());
    EXPECT_TRUE(level.IsEnabled());
    StepSeconds(gui.fadeInTime);
    EXPECT_FLOAT_EQ(hudGroup.alpha, 1.0f);

    // Without a group anywhere the canvas switches at once.
    world.Destroy(hudGroup);
    // Gives the destroyed group a frame to go, so that SetHUDActive() finds none and switches the
    // canvas directly.
    StepFrames(1);
    gui.SetHUDActive(false);
    EXPECT_FALSE(hudCanvas.IsEnabled());
    gui.SetHUDActive(true);
    EXPECT_TRUE(hudCanvas.IsEnabled());
}

TEST_F(HudScreens, HudGroupMissingIsLookedUpOnTheCanvasAgain) {
    Begin();
    // Cleared after Begin(), since Start has already filled it; only SetHUDActive() is left to
    // find it again.
    gui.HUDCVGrp = nullptr;
    gui.SetHUDActive(false);
    EXPECT_EQ(gui.HUDCVGrp.Get(), &hudGroup);
    EXPECT_TRUE(hudCanvas.IsEnabled()) << "fading, not switched";
    StepSeconds(gui.fadeOutTime);
    EXPECT_FALSE(hudCanvas.IsEnabled());
}

TEST_F(HudScreens, AManagerWithNothingSetSkipsEveryTarget) {
    Entity& bare = world.CreateEntity("BareGUI");
    bare.SetActive(false);
    GUIManager& empty = bare.AddComponent<GUIManager>();
    bare.SetActive(true);
    StepFrames(1);
    // Turned on by hand as a marker. SetPauseScreen(false) would clear it if it acted without a
    // screen.
    navigation.sendNavigationEvents = true;

    empty.SetPlayerScore("1");
    empty.SetEnemyScore("2");
    empty.SetLevelScore("3");
    // The number is kept even without a text to show it, while GetLevelScore() has no text to read
    // and returns an empty string.
    EXPECT_EQ(empty.LevelScoreInt, 3);
    EXPECT_EQ(empty.GetLevelScore(), "");
    empty.SetLevelName("1", "2");
    empty.UpdateHealthBar(1, 0, 2, "Player1");
    empty.RefreshPoints();
    empty.SetDeathScreen(true, 1);
    empty.SetWonScreen(true, 1);
    empty.SetWonScreen(true);
    empty.SetLevelScreen(true, 1);
    empty.SetBossScreen(true);
    empty.SetStartScreen(true);
    empty.SetPauseScreen(false);
    empty.SetHUDActive(false);
    // Longer than the one-second delays and a fade together, so a switch that was merely postponed
    // would also be noticed.
    StepSeconds(2.0);
    EXPECT_TRUE(Navigation()) << "an unset screen switches nothing, navigation included";
    EXPECT_EQ(log.Lines().size(), 0u);
}

} // namespace
} // namespace sky::ui::test
