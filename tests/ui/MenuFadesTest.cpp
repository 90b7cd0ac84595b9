// The menu layer's fades and chains: a ramp's first and last steps, fades of no length, the
// start menu faded in again while it is up, the loading screen's guard, the transition table
// with each chain's timings, and the level-passed screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "platform/core/Action.h"
#include "platform/core/Time.h"

namespace sky::ui::test {
namespace {

using MenuFades = MenuFixture;

constexpr float Step = static_cast<float>(Time::FrameSeconds);

TEST_F(MenuFades, AFadeInStartsOneFrameStepUpAndLandsExactlyOnOne) {
    Wake();
    menu.StartRoutine(menu.FadeIn(0.5f, Ref<Entity>(loading), loading.GetComponent<FadeGroup>(), {}, 0.0f));
    EXPECT_TRUE(loading.IsActiveSelf()) << "activated as it starts";
    EXPECT_FLOAT_EQ(Alpha(loading), Step / 0.5f) << "the first step is taken in the starting frame";
    StepFrames(28);
    EXPECT_LT(Alpha(loading), 1.0f);
    StepFrames(1);
    EXPECT_EQ(Alpha(loading), 1.0f) << "30 steps of 0.5 s land exactly on 1";
}

TEST_F(MenuFades, AFadeOutLandsExactlyOnZeroAndDeactivatesTheFrameAfter) {
    Wake();
    menu.StartRoutine(menu.FadeOut(0.3f, Ref<Entity>(start), start.GetComponent<FadeGroup>(), {}, 0.0f));
    EXPECT_FLOAT_EQ(Alpha(start), 1.0f - Step / 0.3f);
    StepFrames(17);
    EXPECT_EQ(Alpha(start), 0.0f);
    EXPECT_TRUE(start.IsActiveSelf()) << "deactivated in the frame after its last step";
    StepFrames(1);
    EXPECT_FALSE(start.IsActiveSelf());
}

TEST_F(MenuFades, AFadeOfNoLengthOnlySwitchesTheScreenAndRunsItsAction) {
    Wake();
    Entity& marker = world.CreateEntity("Marker");
    marker.SetActive(false);
    ActionList showMarker;
    Action show;
    show.target = Ref<Object>(marker);
    show.operation = "SetActive";
    show.argument.kind = ArgumentKind::Bool;
    show.argument.boolValue = true;
    showMarker.actions.push_back(show);
    struct Case {
        float time;
        bool in;
    };
    for (const Case c : {Case{0.0f, true}, Case{-1.0f, true}, Case{0.0f, false}, Case{-0.5f, false}}) {
        SCOPED_TRACE(::testing::Message() << "time " << c.time << (c.in ? " in" : " out"));
        marker.SetActive(false);
        loading.SetActive(!c.in);
        loading.GetComponent<FadeGroup>()->alpha = 0.37f;
        const Ref<Entity> go(loading);
        menu.StartRoutine(
            c.in ? menu.FadeIn(c.time, go, loading.GetComponent<FadeGroup>(), showMarker, 0.0f)
                 : menu.FadeOut(c.time, go, loading.GetComponent<FadeGroup>(), showMarker, 0.0f));
        EXPECT_EQ(loading.IsActiveSelf(), c.in);
        EXPECT_EQ(Alpha(loading), 0.37f) << "no opacity step";
        EXPECT_TRUE(marker.IsActiveSelf()) << "the finishing action ran at once";
    }
}

TEST_F(MenuFades, AFadeWaitsOutItsDelayBeforeItsFirstStep) {
    Wake();
    menu.StartRoutine(menu.FadeIn(0.2f, Ref<Entity>(reward), reward.GetComponent<FadeGroup>(), {}, 0.5f));
    StepFrames(29);
    EXPECT_FALSE(reward.IsActiveSelf());
    StepFrames(1);
    EXPECT_TRUE(reward.IsActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(reward), Step / 0.2f);
}

TEST_F(MenuFades, ShowStartMenuOnAVisibleStartMenuDipsAndClimbsBackOver1_3s) {
    Wake();
    menu.ShowStartMenu();
    EXPECT_FLOAT_EQ(Alpha(start), Step / 1.3f) << "drops to one frame's step";
    StepFrames(76);
    EXPECT_LT(Alpha(start), 1.0f);
    StepFrames(1);
    EXPECT_EQ(Alpha(start), 1.0f) << "78 frames: 1.3 s";
}

TEST_F(MenuFades, ShowLoadingScrTwiceStartsOneFadeAndHideOnAHiddenOneDoesNothing) {
    Wake();
    menu.HideLoadingScr();
    StepFrames(40);
    EXPECT_FALSE(loading.IsActiveSelf());
    EXPECT_EQ(Alpha(loading), 0.0f);

    menu.ShowLoadingScr();
    StepFrames(5);
    menu.ShowLoadingScr();
    EXPECT_FLOAT_EQ(Alpha(loading), 6 * Step / 0.2f) << "a second fade would have restarted the ramp";
    StepFrames(6);
    EXPECT_EQ(Alpha(loading), 1.0f);
}

TEST_F(MenuFades, SetGotToNextLevelLogsItsLineAndShowsTheLoadingScreenOnlyWhenGoingOn) {
    Wake();
    menu.SetGotToNextLevel(false);
    EXPECT_EQ(log.CountExactly("PRessed next Level: False"), 1);
    EXPECT_FALSE(loading.IsActiveSelf());
    menu.SetGotToNextLevel(true);
    EXPECT_EQ(log.CountExactly("PRessed next Level: True"), 1);
    EXPECT_TRUE(loading.IsActiveSelf());
}

TEST_F(MenuFades, StartMenuTexts) {
    Wake();
    menu.SetTotalScoreStart(40);
    EXPECT_EQ(total.text, "TOTAL\n 40");
    menu.SetStartLevel(3);
    EXPECT_EQ(startLevel.text, "LEVEL 3");
}

// One fade of a chain: its screen, its direction, the frame it takes its first step in
// (counted from the call) and its length in frames.
struct Phase {
    const char* screen;
    bool in;
    int startFrame;
    int frames;
};

struct Chain {
    const char* invoked;
    // Screens up before the call (besides the start menu, which is up unless listed as hidden).
    std::vector<const char*> shown;
    bool startMenuUp;
    std::function<void(MenuController&)> call;
    std::vector<Phase> phases;
};

class MenuChains : public MenuFixture {
protected:
    Entity& Named(const char* name) { return *world.Find(name); }

    // Samples every screen of the chain each frame and checks each phase's first and last steps
    // and, for a fade-out, the deactivation one frame after its last step.
    void Check(const Chain& chain) {
        SCOPED_TRACE(chain.invoked);
        int last = 0;
        for (const Phase& phase : chain.phases) {
            last = std::max(last, phase.startFrame + phase.frames + 1);
        }
        struct Sample {
            bool active;
            float alpha;
        };
        std::vector<std::vector<Sample>> samples(chain.phases.size());
        const auto sample = [&] {
            for (std::size_t p = 0; p < chain.phases.size(); ++p) {
                const Entity& screen = *world.Find(chain.phases[p].screen);
                samples[p].push_back({screen.IsActiveSelf(), Alpha(screen)});
            }
        };
        chain.call(menu);
        sample();
        for (int frame = 1; frame <= last; ++frame) {
            StepFrames(1);
            sample();
        }
        for (std::size_t p = 0; p < chain.phases.size(); ++p) {
            const Phase& phase = chain.phases[p];
            SCOPED_TRACE(::testing::Message() << phase.screen << (phase.in ? " in" : " out") << " from frame "
                                              << phase.startFrame << " over " << phase.frames);
            const std::vector<Sample>& s = samples[p];
            const float first = 1.0f / static_cast<float>(phase.frames);
            const int end = phase.startFrame + phase.frames - 1;
            if (phase.in) {
                if (phase.startFrame > 0) {
                    EXPECT_NE(s[phase.startFrame - 1].alpha, first) << "not started a frame early";
                }
                EXPECT_TRUE(s[phase.startFrame].active);
                EXPECT_NEAR(s[phase.startFrame].alpha, first, 1e-4f);
                EXPECT_EQ(s[end].alpha, 1.0f);
                EXPECT_LT(s[end - 1].alpha, 1.0f);
            } else {
                EXPECT_NEAR(s[phase.startFrame].alpha, 1.0f - first, 1e-4f);
                EXPECT_EQ(s[end].alpha, 0.0f);
                EXPECT_TRUE(s[end].active);
                EXPECT_FALSE(s[end + 1].active);
            }
        }
    }

    void Prepare(const Chain& chain) {
        Wake();
        start.SetActive(chain.startMenuUp);
        for (const char* name : chain.shown) {
            Named(name).SetActive(true);
            Named(name).GetComponent<FadeGroup>()->alpha = 1.0f;
        }
    }
};

TEST_F(MenuChains, EveryChainTheControllerStartsRunsWithItsTimings) {
    // Frames at 60 per second: 0.2 s = 12, 0.3 s = 18, 0.5 s = 30, 1 s = 60, 1.3 s = 78. A
    // follow-up starts in the frame after the last step of the fade before it.
    const std::vector<Chain> chains = {
        {"HideStartMenu",
         {},
         true,
         [](MenuController& m) { m.HideStartMenu(); },
         {{"Start", false, 0, 18}, {"HUDPanel", true, 18, 30}}},
        {"ShowCharacterHideStart",
         {},
         true,
         [](MenuController& m) { m.ShowCharacterHideStart(); },
         {{"Start", false, 0, 18}, {"Character", true, 18, 30}}},
        {"HideCharacterShowStart",
         {"Character"},
         false,
         [](MenuController& m) { m.HideCharacterShowStart(); },
         {{"Character", false, 0, 18}, {"Start", true, 18, 78}}},
        {"HideSettingsMenu",
         {"Settings"},
         true,
         [](MenuController& m) { m.HideSettingsMenu(); },
         {{"Settings", false, 0, 18}, {"Start", true, 18, 78}}},
        {"ShowSettingsMenu",
         {},
         true,
         [](MenuController& m) { m.ShowSettingsMenu(); },
         {{"Settings", true, 0, 30}}},
        {"ShowLevelPassMenu(7, true)",
         {"HUDPanel"},
         false,
         [](MenuController& m) { m.ShowLevelPassMenu(7, true); },
         {{"HUDPanel", false, 0, 12}, {"LevelPassed", true, 0, 12}, {"LevelPassed", false, 72, 60}}},
        {"HideLevelPass",
         {"LevelPassed"},
         false,
         [](MenuController& m) { m.HideLevelPass(); },
         {{"LevelPassed", false, 30, 30}, {"HUDPanel", true, 60, 30}}},
        {"HUDMenuHide(0.5, true)",
         {"HUDPanel"},
         false,
         [](MenuController& m) { m.HUDMenuHide(0.5f, true); },
         {{"HUDPanel", false, 0, 30}, {"Start", true, 30, 78}}},
        {"HideReward",
         {"Reward"},
         false,
         [](MenuController& m) { m.HideReward(); },
         {{"Reward", false, 0, 18}}},
        {"HideLoadingScr",
         {"Loading"},
         false,
         [](MenuController& m) { m.HideLoadingScr(); },
         {{"Loading", false, 0, 30}}},
        {"ShowLoadingScr",
         {},
         false,
         [](MenuController& m) { m.ShowLoadingScr(); },
         {{"Loading", true, 0, 12}}},
    };
    for (const Chain& chain : chains) {
        // Every row starts from the scene's start: the start menu up, every other screen hidden.
        Prepare(chain);
        Check(chain);
        menu.StopAllRoutines();
        for (const char* name : {"HUDPanel", "Character", "Settings", "LevelPassed", "Reward", "Loading"}) {
            Named(name).SetActive(false);
            Named(name).GetComponent<FadeGroup>()->alpha = 0.0f;
        }
        start.SetActive(true);
        start.GetComponent<FadeGroup>()->alpha = 1.0f;
    }
}

TEST_F(MenuFades, ChainsDoNothingWhereTheirConditionFails) {
    Wake();
    start.SetActive(false);
    menu.HideStartMenu();
    menu.ShowCharacterHideStart();
    menu.HideLevelPass();
    menu.HideLevelPassMenu(0.1f, 0.0f);
    StepFrames(120);
    EXPECT_FALSE(hud.IsActiveSelf()) << "no HUD after a start menu that was not up";
    EXPECT_FALSE(character.IsActiveSelf());

    start.SetActive(true);
    menu.HUDMenuShow();
    StepFrames(40);
    EXPECT_FALSE(hud.IsActiveSelf()) << "no HUD while the start menu is up";

    menu.startMenu = nullptr;
    start.SetActive(false);
    menu.HUDMenuShow();
    StepFrames(40);
    EXPECT_FALSE(hud.IsActiveSelf()) << "no HUD without a start menu to check";
}

TEST_F(MenuFades, LevelPassedShowsLevel7ThenHidesItselfAndBringsTheHudBack) {
    Wake();
    start.SetActive(false);
    hud.SetActive(true);
    hud.GetComponent<FadeGroup>()->alpha = 1.0f;
    menu.ShowLevelPassMenu(7, true);
    EXPECT_EQ(levelPassedInfo.text, "LEVEL 7");
    StepFrames(11);
    EXPECT_EQ(Alpha(levelPassed), 1.0f) << "visible 0.2 s after the call";
    EXPECT_EQ(Alpha(hud), 0.0f) << "the HUD went out at the same time";
    StepFrames(1);
    EXPECT_FALSE(hud.IsActiveSelf());
    // Up for 1 s, then out over 1 s.
    StepFrames(60);
    EXPECT_EQ(Alpha(levelPassed), 1.0f - Step);
    StepFrames(59);
    EXPECT_EQ(Alpha(levelPassed), 0.0f);
    StepFrames(1);
    EXPECT_FALSE(levelPassed.IsActiveSelf());
    EXPECT_TRUE(hud.IsActiveSelf()) << "the HUD comes back";
    StepFrames(29);
    EXPECT_EQ(Alpha(hud), 1.0f) << "over 0.5 s";
}

TEST_F(MenuFades, LevelPassedWithoutAutoHideStaysUntilAHide) {
    Wake();
    start.SetActive(false);
    hud.SetActive(true);
    menu.ShowLevelPassMenu(12, false);
    EXPECT_EQ(levelPassedInfo.text, "LEVEL 12");
    StepSeconds(10.0);
    EXPECT_TRUE(levelPassed.IsActiveSelf());
    EXPECT_EQ(Alpha(levelPassed), 1.0f);
    EXPECT_FALSE(hud.IsActiveSelf()) << "the HUD stays hidden";
    menu.HideLevelPass();
    StepSeconds(1.0);
    EXPECT_FALSE(levelPassed.IsActiveSelf());
    EXPECT_TRUE(hud.IsActiveSelf());
}

TEST_F(MenuFades, DeactivatingTheControllerStopsEveryFadeWhereItWas) {
    Wake();
    menu.ShowLoadingScr();
    StepFrames(5);
    const float where = Alpha(loading);
    menuEntity.SetActive(false);
    StepFrames(20);
    EXPECT_EQ(Alpha(loading), where);
    EXPECT_TRUE(loading.IsActiveSelf());
}

} // namespace
} // namespace sky::ui::test
