// The HUD panel and the boss canvas: level texts, the progress bar, the score punch, the fever
// icons with their notification, combo texts, the boss's lives and the boss canvas swapping
// with the HUD panel.
#include <gtest/gtest.h>

#include <vector>

#include "MenuFixture.h"
#include "platform/core/Transform.h"

namespace sky::ui::test {
namespace {

using MenuHud = MenuFixture;

// Level 5 also fixes the ends of the progress bar: the left end carries the level itself, the
// right end the one after it, 5 + 1 = 6. The HUD line and the floor line get the same wording, so
// a change of format has to reach both.
TEST_F(MenuHud, HUDSetLevelWritesBothLevelLinesAndTheBarsEnds) {
    Wake();
    menu.HUDSetLevel(5);
    EXPECT_EQ(hudLevel.text, "Level 5");
    EXPECT_EQ(floorLevel.text, "Level 5");
    EXPECT_EQ(hudFrom.text, "5");
    EXPECT_EQ(hudTo.text, "6");
}

// The second argument picks the mode. With false the amount is added, so three calls of 1 give 3;
// with true it replaces the value, so 7 gives 7 and not 3 + 7 = 10.
TEST_F(MenuHud, TheProgressBarGrowsByAmountsOrIsSetDirectly) {
    Wake();
    menu.HUDSetLevelProgressMax(10.0f);
    EXPECT_EQ(hudProgress.GetMaxValue(), 10.0f);
    EXPECT_EQ(hudProgress.GetValue(), 0.0f);
    for (int i = 0; i < 3; ++i) {
        menu.HUDUpdateLevelProgress(1.0f, false);
    }
    EXPECT_EQ(hudProgress.GetValue(), 3.0f);
    menu.HUDUpdateLevelProgress(7.0f, true);
    EXPECT_EQ(hudProgress.GetValue(), 7.0f);
    // The new maximum 4 lies below the current value 7. Expecting 0 tells a restart of the bar
    // apart from a mere clamp, which would leave 4.
    menu.HUDSetLevelProgressMax(4.0f);
    EXPECT_EQ(hudProgress.GetValue(), 0.0f) << "a new maximum starts the bar again";
}

TEST_F(MenuHud, TheScoreShowsItsDigitsAndPunchesBackToScaleOne) {
    Wake();
    menu.UpdateHudScore(12);
    EXPECT_EQ(hudScore.text, "12");
    bool punched = false;
    // The punch passes through many scales, so no single frame is pinned down: one frame out of
    // six with a scale other than one is enough.
    for (int frame = 0; frame < 6; ++frame) {
        StepFrames(1);
        punched = punched || hudScore.GetTransform().GetLocalScale() != glm::vec3(1.0f);
    }
    EXPECT_TRUE(punched);
    StepSeconds(0.2);
    // Compared exactly, so the punch has to land on one and not just near it; otherwise scores
    // arriving in a row could leave the text slightly off size.
    EXPECT_EQ(hudScore.GetTransform().GetLocalScale(), glm::vec3(1.0f));
    menu.UpdateHudScore(-3);
    EXPECT_EQ(hudScore.text, "-3");
}

TEST_F(MenuHud, TheThirdFeverIconFiresTheNotificationOnce) {
    Wake();
    hud.SetActive(true);
    int fired = 0;
    const int id = MenuController::OnFeverReached.Add([&] { ++fired; });
    struct Row {
        int numOfActive;
        int fired;
        bool thirdLit;
    };
    // The count runs 1, 2, 4: the call that lights the third icon also moves the count past 3, and
    // 4 marks that the notification has gone out. The repeated last row shows that a further call
    // changes neither the count nor the number of firings.
    const std::vector<Row> rows = {{1, 0, false}, {2, 0, false}, {4, 1, true}, {4, 1, true}};
    for (std::size_t call = 0; call < rows.size(); ++call) {
        SCOPED_TRACE(::testing::Message() << "call " << call + 1);
        menu.UpdateFever();
        EXPECT_EQ(menu.numOfActive, rows[call].numOfActive);
        EXPECT_EQ(fired, rows[call].fired);
        EXPECT_EQ(fever3.IsActiveSelf(), rows[call].thirdLit);
    }
    EXPECT_TRUE(fever1.IsActiveSelf());
    EXPECT_TRUE(fever2.IsActiveSelf());
    // The handler captures the local counter by reference and the event is reached through the
    // class, not through this menu, so the handler is taken off before the counter goes out of
    // scope.
    MenuController::OnFeverReached.Remove(id);
}

// IsActiveSelf reads an icon's own switch, whatever the state of the objects above it. Choosing
// the next icon must rest on that switch or on a count: judged by visibility in the hierarchy, an
// icon under a hidden HUD would look unlit again on each call.
TEST_F(MenuHud, FeverIconsLightInTurnWhileTheHudIsHidden) {
    Wake();
    ASSERT_FALSE(hud.IsActiveInHierarchy());
    int fired = 0;
    MenuController::OnFeverReached.Add([&] { ++fired; });
    menu.UpdateFever();
    menu.UpdateFever();
    EXPECT_TRUE(fever2.IsActiveSelf()) << "the second call lights the second icon";
    EXPECT_FALSE(fever3.IsActiveSelf());
    EXPECT_EQ(fired, 0);
    menu.UpdateFever();
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuHud, TwoFeverIconsNeverFireTheNotification) {
    // Replaced before Wake, so the controller starts with the short list. Five calls then stop at
    // a count of 2, since the notification belongs to the third icon and there is none.
    menu.feverProgress = {fever1, fever2};
    Wake();
    hud.SetActive(true);
    int fired = 0;
    MenuController::OnFeverReached.Add([&] { ++fired; });
    for (int i = 0; i < 5; ++i) {
        menu.UpdateFever();
    }
    EXPECT_EQ(menu.numOfActive, 2);
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuHud, DisableFeverPutsTheIconsOutOneFrameLaterAndLetsItFireAgain) {
    Wake();
    hud.SetActive(true);
    int fired = 0;
    MenuController::OnFeverReached.Add([&] { ++fired; });
    for (int i = 0; i < 3; ++i) {
        menu.UpdateFever();
    }
    menu.DisableFever(0.0f);
    EXPECT_TRUE(fever1.IsActiveSelf()) << "a wait of 0 still lasts a frame";
    // Icons and count are put back together in the next frame. Until then the count stays at 4,
    // the value at which UpdateFever does nothing more.
    EXPECT_EQ(menu.numOfActive, 4);
    StepFrames(1);
    for (const Entity* icon : {&fever1, &fever2, &fever3}) {
        EXPECT_FALSE(icon->IsActiveSelf()) << icon->GetName();
    }
    EXPECT_EQ(menu.numOfActive, 0);
    // Firing again needs the count back at 0: three calls then walk through 1, 2 and 4 as in the
    // first round and raise the total to 2.
    for (int i = 0; i < 3; ++i) {
        menu.UpdateFever();
    }
    EXPECT_EQ(fired, 2);
}

// Wake is not called here, so the single handler counted first does not come from a woken menu.
// Removal goes by the id that Add returned and must leave that first handler in place.
TEST_F(MenuHud, TheNotificationStartsWithOneEmptyHandlerAndTakesOthersAway) {
    EXPECT_EQ(MenuController::OnFeverReached.Count(), 1u);
    int fired = 0;
    const int id = MenuController::OnFeverReached.Add([&] { ++fired; });
    MenuController::OnFeverReached.Remove(id);
    MenuController::OnFeverReached.Fire();
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(MenuController::OnFeverReached.Count(), 1u);
}

TEST_F(MenuHud, BossLivesFallByWhatWasLostOnTheTweensNextUpdate) {
    Wake();
    menu.BossInitLives(5);
    EXPECT_EQ(bossBar.GetMaxValue(), 5.0f);
    EXPECT_EQ(bossBar.GetValue(), 5.0f);
    // The argument is the number of lives lost, not the number left: 5 - 2 = 3. The maximum stays
    // at 5, so the bar shows three fifths.
    menu.BossDecreaseCurLive(2);
    StepFrames(1);
    EXPECT_EQ(bossBar.GetValue(), 3.0f);
    EXPECT_EQ(bossBar.GetMaxValue(), 5.0f);
    StepFrames(2);
    EXPECT_NE(bossFill.GetTransform().GetLocalScale(), glm::vec3(1.0f)) << "the fill is punched";
    menu.BossSetName("OGRE");
    EXPECT_EQ(bossName.text, "OGRE");
}

TEST_F(MenuHud, AComboKeepsTheTemplatesTextWhenGivenNoneAndGoesAfterHalfASecond) {
    Wake();
    menu.ShowCombo("", 1);
    ASSERT_EQ(comboPanel.GetChildCount(), 1u);
    Entity& combo = comboPanel.GetChild(0);
    const Text& text = *combo.GetComponent<Text>();
    EXPECT_EQ(text.text, "COMBO!");
    EXPECT_EQ(text.color.a, 1.0f);
    const glm::vec3 at = combo.GetTransform().GetLocalPosition();
    // The lower bounds are included and the upper ones are not, the usual shape of a whole-number
    // draw: x may be -120 but never 120.
    EXPECT_GE(at.x, -120.0f);
    EXPECT_LT(at.x, 120.0f);
    EXPECT_GE(at.y, -220.0f);
    EXPECT_LT(at.y, 220.0f);
    EXPECT_EQ(at.x, static_cast<float>(static_cast<int>(at.x))) << "whole numbers";

    menu.ShowCombo("GREAT!", 3);
    ASSERT_EQ(comboPanel.GetChildCount(), 2u);
    EXPECT_EQ(comboPanel.GetChild(1).GetComponent<Text>()->text, "GREAT!");
    // Both combos were made without a frame between them, so one wait of half a second, with a
    // frame to spare, covers the two.
    StepSeconds(0.5);
    StepFrames(1);
    EXPECT_EQ(comboPanel.GetChildCount(), 0u) << "no clip on the animator: gone after 0.5 s";
}

TEST_F(MenuHud, MotivationCombosDrawTheirTextFromTheList) {
    menu.MotivationString = {"NICE!", "WOW!"};
    Wake();
    // Which text comes up is left to chance, so the loop below checks only that each one shown is
    // in the list.
    for (int i = 0; i < 6; ++i) {
        menu.ShowMotivationCombo();
    }
    for (std::size_t i = 0; i < comboPanel.GetChildCount(); ++i) {
        const std::string& shown = comboPanel.GetChild(i).GetComponent<Text>()->text;
        EXPECT_TRUE(shown == "NICE!" || shown == "WOW!") << shown;
    }
}

TEST_F(MenuHud, TheBossCanvasTakesTheHudsPlaceAndGivesItBack) {
    Wake();
    // The HUD returns only while the start menu is down, so that menu is switched off first; the
    // next test leaves it on and expects the opposite.
    start.SetActive(false);
    hud.SetActive(true);
    hud.GetComponent<FadeGroup>()->alpha = 1.0f;
    menu.BossCanvasShow(true);
    EXPECT_TRUE(boss.IsActiveSelf());
    StepFrames(12);
    EXPECT_EQ(Alpha(boss), 1.0f);
    // After 12 frames the boss canvas is full and the HUD has lost a single step of 1/30. That
    // shows the two fades run one after the other and not side by side. The 30 frames that follow
    // cover the 29 steps left and the switching off.
    EXPECT_FLOAT_EQ(Alpha(hud), 1.0f - 1.0f / 30.0f) << "the HUD goes once the boss canvas is in";
    StepFrames(30);
    EXPECT_FALSE(hud.IsActiveSelf());

    menu.BossCanvasShow(false);
    StepFrames(18);
    EXPECT_FALSE(boss.IsActiveSelf());
    EXPECT_TRUE(hud.IsActiveSelf()) << "and comes back when the boss canvas is gone";
}

TEST_F(MenuHud, TheBossCanvasDoesNotBringTheHudBackWhileTheStartMenuIsUp) {
    Wake();
    hud.SetActive(true);
    menu.BossCanvasShow(true);
    StepSeconds(1.0);
    EXPECT_FALSE(hud.IsActiveSelf()) << "the HUD still fades out";
    menu.BossCanvasShow(false);
    StepSeconds(1.0);
    EXPECT_FALSE(hud.IsActiveSelf());
}

TEST_F(MenuHud, TheRewardPanelShowsTheCoinsOfTheLevel) {
    Wake();
    // The label puts a plus sign before the number, so 12 coins read "+12". The panel then needs
    // up to 17 frames to fade in and 19 to fade out and switch itself off.
    menu.ShowReward(12);
    EXPECT_EQ(rewardCoins.text, "+12");
    StepFrames(17);
    EXPECT_EQ(Alpha(reward), 1.0f);
    menu.HideReward();
    StepFrames(19);
    EXPECT_FALSE(reward.IsActiveSelf());
}

} // namespace
} // namespace sky::ui::test
