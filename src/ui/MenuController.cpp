// The menu controller's screens and their fades: the transition chains between the start menu,
// the character screen, the settings panel, the reward panel, the loading screen, the
// level-passed screen and the HUD panel. The HUD panel's contents are in MenuControllerHud.cpp.
#include "ui/MenuController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/ProgramStatics.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"

namespace sky::ui {

using namespace platform;

// Moves the game from one screen to the next by timed fades, and reports at creation which scene
// references are unset. The screen operations go through Fade, which starts FadeRoutine and
// returns at once. The routine switches the screen on, steps its group's alpha once a frame,
// switches a faded-out screen off, and then calls the follow-up operation, so a chain such as
// start menu to HUD is built from follow-ups. No record of a current screen is kept: guards read
// the entities' active flags instead. Awake must have filled sb before ShowLevelPassMenu builds
// its line from it.
HandlerList MenuController::OnFeverReached;

namespace {

constexpr std::string_view Tag = "MENU";

// The notification is one for the whole program: each test world starts it afresh.
[[maybe_unused]] const bool feverReachedResets =
    ProgramStatics::RegisterReset([] { MenuController::OnFeverReached = HandlerList(); });

// Whole frames a ramp of `time` seconds takes, so that 1.3 s is exactly 78 steps whatever a
// running float sum would round to; 0 for a time of 0 or less.
int RampFrames(float time) {
    // The small subtraction comes before rounding up, so a quotient a hair above a whole number
    // does not add a step: 0.3 s gives 18 steps, not 19.
    return time > 0.0f ? static_cast<int>(std::ceil(time / Time::FrameSeconds - 1e-6)) : 0;
}

} // namespace

/* FADES */

Routine MenuController::FadeIn(float time, Ref<Entity> go, Ref<FadeGroup> canvasGrp, ActionList onFinishEvent,
                               float delay) {
    // The null is the member follow-up: a caller of this form gets its continuation through
    // onFinishEvent instead.
    return FadeRoutine(true, time, std::move(go), std::move(canvasGrp), std::move(onFinishEvent), nullptr,
                       delay);
}

// Same path as FadeIn with the direction turned round; the screen is switched off before
// onFinishEvent runs.
Routine MenuController::FadeOut(float time, Ref<Entity> go, Ref<FadeGroup> canvasGrp,
                                ActionList onFinishEvent, float delay) {
    return FadeRoutine(false, time, std::move(go), std::move(canvasGrp), std::move(onFinishEvent), nullptr,
                       delay);
}

// The one routine behind every fade. Its references are taken by value because the body goes on
// running over many frames, after the caller's arguments may be gone. They are looked up again
// after each wait, and a null result only skips that write, so the timing and the follow-ups still
// go ahead.
Routine MenuController::FadeRoutine(bool in, float time, Ref<Entity> go, Ref<FadeGroup> group,
                                    ActionList onFinish, void (MenuController::*then)(), float delay) {
    // The delay runs before the screen is touched: a delayed fade-out leaves it fully shown for
    // that time.
    if (delay > 0.0f) {
        co_await Seconds(delay);
    }
    // The screen has to be active before the ramp, or the rising alpha would belong to a hidden
    // entity.
    if (in) {
        if (Entity* screen = go.Get()) {
            screen->SetActive(true);
        }
    }
    // NOTE: no opacity is written before the first step: a fade-in starts from one frame's
    // step, not from 0, and a fade-out of a half-faded screen starts from 1 minus one step.
    const int frames = RampFrames(time);
    // Counts from 1 so that each step has already moved. Over 0.3 s a fade-in writes 1/18, 2/18
    // and so on up to 1, and a fade-out 17/18 down to 0. With a time of 0 the loop is skipped,
    // alpha stays as it was, and only the active flag and the follow-ups take effect.
    for (int frame = 1; frame <= frames; ++frame) {
        // The last step is exactly the end, whatever the division rounds to.
        const float progress =
            frame == frames ? 1.0f
                            : std::clamp(static_cast<float>(frame * Time::FrameSeconds / time), 0.0f, 1.0f);
        if (FadeGroup* faded = group.Get()) {
            faded->alpha = in ? progress : 1.0f - progress;
        }
        // Also waits after the last step, so the end value stands for a frame before the screen is
        // switched off or the next fade begins.
        co_await NextFrame{};
    }
    // Must come before the follow-ups: HUDMenuShow does nothing while the start menu is active, so
    // HideStartMenu's chain would stop there if the menu were switched off later.
    if (!in) {
        if (Entity* screen = go.Get()) {
            screen->SetActive(false);
        }
    }
    // The action list runs first, then the member operation. Fade passes an empty list, and FadeIn
    // and FadeOut pass no member, so in this class a fade uses one or the other.
    onFinish.Invoke();
    if (then != nullptr) {
        (this->*then)();
    }
}

// Starts a fade for the screen operations. If the screen or its group is unset, nothing starts and
// the follow-up is not called either, so a chain ends at the first screen that is missing.
void MenuController::Fade(bool in, float time, const Ref<Entity>& go, const Ref<FadeGroup>& group,
                          void (MenuController::*then)(), float delay) {
    if (!go || !group) {
        return;
    }
    // The references are copied into the routine here, so it does not depend on the caller's
    // arguments after this returns.
    StartRoutine(FadeRoutine(in, time, go, group, {}, then, delay));
}

// An unset reference counts as not active, so the hide operations guarded by this do nothing for
// it.
bool MenuController::ActiveInHierarchy(const Ref<Entity>& screen) {
    const Entity* entity = screen.Get();
    return entity != nullptr && entity->IsActiveInHierarchy();
}

/* SCREENS */

void MenuController::ShowStartMenu() {
    // Takes 78 steps, the longest fade here. There is no active check, so it can serve as the
    // follow-up when the character screen, the settings panel or the HUD closes.
    Fade(true, 1.3f, startMenu, startCanvasGrp);
}

// Leaves the start menu for play: the HUD starts to fade in only once the menu is switched off.
// When the menu is not showing, the call does nothing, and the HUD is not raised either.
void MenuController::HideStartMenu() {
    if (ActiveInHierarchy(startMenu)) {
        Fade(false, 0.3f, startMenu, startCanvasGrp, &MenuController::HUDMenuShow);
    }
}

// The line break puts the number on a second line, behind one space.
void MenuController::SetTotalScoreStart(int val) {
    if (Text* text = totalScore.Get()) {
        text->text = "TOTAL\n " + std::to_string(val);
    }
}

void MenuController::SetStartLevel(int val) {
    if (Text* text = curLevel.Get()) {
        text->text = "LEVEL " + std::to_string(val);
    }
}

void MenuController::ShowCharacterMenu() {
    Fade(true, 0.5f, CharacterPanel, CharacterCanvasGrp);
}

// Fades one after the other, not across: the menu goes in 0.3 s, then the character screen comes
// in over 0.5 s, so the change takes about 0.8 s.
void MenuController::ShowCharacterHideStart() {
    if (ActiveInHierarchy(startMenu)) {
        Fade(false, 0.3f, startMenu, startCanvasGrp, &MenuController::ShowCharacterMenu);
    }
}

// The way back from ShowCharacterHideStart. It fades without checking that the character screen is
// active, and the start menu follows in any case once both references are set.
void MenuController::HideCharacterShowStart() {
    Fade(false, 0.3f, CharacterPanel, CharacterCanvasGrp, &MenuController::ShowStartMenu);
}

// Only brings the panel in: unlike ShowCharacterHideStart, it leaves the start menu as it is.
void MenuController::ShowSettingsMenu() {
    Fade(true, 0.5f, SettingsPanel, SettingsCanvasGrp);
}

void MenuController::HideSettingsMenu() {
    Fade(false, 0.3f, SettingsPanel, SettingsCanvasGrp, &MenuController::ShowStartMenu);
}

// Has no follow-up: whatever was showing behind the panel stays as it was.
void MenuController::HideReward() {
    Fade(false, 0.3f, RewardPanel, RewardPanelCanvasGrp);
}

// Writes the amount before the fade starts, so the panel does not come up with the last level's
// coins. The text is optional; without it the panel still appears.
void MenuController::ShowReward(int coins) {
    if (Text* text = RewardCoinsTxt.Get()) {
        text->text = "+" + std::to_string(coins);
    }
    Fade(true, 0.3f, RewardPanel, RewardPanelCanvasGrp);
}

// Does nothing while the loading screen is already active, so a repeated call does not start its
// alpha again from the first step.
void MenuController::ShowLoadingScr() {
    if (!ActiveInHierarchy(LoadingCanvas)) {
        Fade(true, 0.2f, LoadingCanvas, LoadingCanvGrp);
    }
}

void MenuController::HideLoadingScr() {
    if (ActiveInHierarchy(LoadingCanvas)) {
        Fade(false, 0.5f, LoadingCanvas, LoadingCanvGrp);
    }
}

// Both values are logged, but only true raises the loading screen, which then stays until
// HideLoadingScr is called.
void MenuController::SetGotToNextLevel(bool gotonext) {
    Log::Info(std::string("PRessed next Level: ") + (gotonext ? "True" : "False"));
    if (gotonext) {
        ShowLoadingScr();
    }
}

// The HUD fades out while the level-passed screen fades in, both over 0.2 s. The HUD's hide is
// given false so that the start menu does not come up after it.
void MenuController::ShowLevelPassMenu(int levelNum, bool autoHide) {
    HUDMenuHide(0.2f, false);
    if (Text* info = levelPassedInfo.Get()) {
        // Works on a copy, so sb keeps its placeholder for the next level: with levelNum 7 the
        // copy becomes "LEVEL 7" and sb stays "LEVEL {0}".
        std::string line = sb;
        const std::size_t slot = line.find("{0}");
        if (slot != std::string::npos) {
            // 3 is the length of the placeholder, so a number with more digits, such as 12, simply
            // lengthens the line.
            line.replace(slot, 3, std::to_string(levelNum));
        }
        info->text = std::move(line);
    }
    // With autoHide the hide is started by the end of this fade, so its one-second wait counts
    // from the moment the screen is fully shown.
    Fade(true, 0.2f, levelPassedMenu, levelPassedCanvasGrp,
         autoHide ? &MenuController::HideLevelPassAfterShown : nullptr);
}

// Exists because a fade's follow-up takes no arguments. After the 0.2 s fade-in comes a 1 s wait
// and a 1 s fade, so the screen is gone about 2.2 s after it was asked for, and then the HUD
// returns.
void MenuController::HideLevelPassAfterShown() {
    HideLevelPassMenu(1.0f, 1.0f);
}

// The active check is made at the call, not after the delay. The HUD comes back through
// HUDMenuShow once the screen is off.
void MenuController::HideLevelPassMenu(float time, float delay) {
    if (ActiveInHierarchy(levelPassedMenu)) {
        Fade(false, time, levelPassedMenu, levelPassedCanvasGrp, &MenuController::HUDMenuShow, delay);
    }
}

void MenuController::HideLevelPass() {
    HideLevelPassMenu(0.5f, 0.5f);
}

// Keeps the HUD from appearing over the start menu, whichever chain asks for it. startMenu is
// tested for being set as well, because ActiveInHierarchy reports an unset screen as inactive and
// would let the HUD through.
void MenuController::HUDMenuShow() {
    if (hudMenu && startMenu && !ActiveInHierarchy(startMenu)) {
        Fade(true, 0.5f, hudMenu, hudMenuCanvasGrp);
    }
}

// With showStartMenu the start menu begins its own fade only after the HUD panel is switched off.
void MenuController::HUDMenuHide(float _time, bool showStartMenu) {
    if (hudMenu) {
        Fade(false, _time, hudMenu, hudMenuCanvasGrp,
             showStartMenu ? &MenuController::ShowStartMenu : nullptr);
    }
}

/* LIFECYCLE */

void MenuController::Awake() {
    // The nine characters of the format fit in the reserved ten.
    sb.reserve(10);
    sb = LevelPassedFormat;
    // What the scene must set, with the operations that stay silent without it.
    struct Needed {
        bool set;
        std::string_view field;
        std::string_view operations;
    };
    // The rows are worked out once, at creation. The hudMenuCanvasGrp row also counts as set when
    // hudMenu is missing: the HUD panel is optional, and its group matters only when there is a
    // panel to fade.
    const Needed needed[] = {
        {startMenu.Get() != nullptr, "startMenu",
         "ShowStartMenu, HideStartMenu, ShowCharacterHideStart, HUDMenuShow"},
        {startCanvasGrp.Get() != nullptr, "startCanvasGrp",
         "ShowStartMenu, HideStartMenu, ShowCharacterHideStart"},
        {totalScore.Get() != nullptr, "totalScore", "SetTotalScoreStart"},
        {curLevel.Get() != nullptr, "curLevel", "SetStartLevel"},
        {levelPassedMenu.Get() != nullptr, "levelPassedMenu",
         "ShowLevelPassMenu, HideLevelPassMenu, HideLevelPass"},
        {levelPassedCanvasGrp.Get() != nullptr, "levelPassedCanvasGrp",
         "ShowLevelPassMenu, HideLevelPassMenu, HideLevelPass"},
        {!hudMenu || hudMenuCanvasGrp.Get() != nullptr, "hudMenuCanvasGrp", "HUDMenuShow, HUDMenuHide"},
        {LoadingCanvas.Get() != nullptr, "LoadingCanvas",
         "ShowLoadingScr, HideLoadingScr, SetGotToNextLevel"},
        {LoadingCanvGrp.Get() != nullptr, "LoadingCanvGrp",
         "ShowLoadingScr, HideLoadingScr, SetGotToNextLevel"},
        {RewardPanel.Get() != nullptr, "RewardPanel", "HideReward, ShowReward"},
        {RewardPanelCanvasGrp.Get() != nullptr, "RewardPanelCanvasGrp", "HideReward, ShowReward"},
        {CharacterPanel.Get() != nullptr, "CharacterPanel",
         "ShowCharacterMenu, ShowCharacterHideStart, HideCharacterShowStart"},
        {CharacterCanvasGrp.Get() != nullptr, "CharacterCanvasGrp",
         "ShowCharacterMenu, ShowCharacterHideStart, HideCharacterShowStart"},
        {SettingsPanel.Get() != nullptr, "SettingsPanel", "ShowSettingsMenu, HideSettingsMenu"},
        {SettingsCanvasGrp.Get() != nullptr, "SettingsCanvasGrp", "ShowSettingsMenu, HideSettingsMenu"},
        {BossCanvas.Get() != nullptr, "BossCanvas", "BossCanvasShow"},
        {BossCanvasGrp.Get() != nullptr, "BossCanvasGrp", "BossCanvasShow"},
        {BossProgressBar.Get() != nullptr, "BossProgressBar", "BossInitLives, BossDecreaseCurLive"},
        {BossNameTxt.Get() != nullptr, "BossNameTxt", "BossSetName"},
        {BossFillimg.Get() != nullptr, "BossFillimg", "BossDecreaseCurLive"},
        {ComboBoxPanel.Get() != nullptr, "ComboBoxPanel", "ShowCombo"},
        {comboTextTemplate.Get() != nullptr, "comboTextTemplate", "ShowCombo"},
        {!feverProgress.empty(), "feverProgress", "UpdateFever, DisableFever"},
    };
    // Only reports, and switches nothing off: the operations named in a row test their own
    // references when called.
    for (const Needed& need : needed) {
        if (!need.set) {
            Log::Error(LogTag{Tag, GetName()}, need.field, " is not set: ", need.operations, " do nothing");
        }
    }
}

// Registers scene settings and bindable operations by name. numOfActive and sb are left out
// because they are running state, not something the scene sets.
void MenuController::Describe(TypeInfo<MenuController>& t) {
    t.Field("startMenu", &MenuController::startMenu);
    t.Field("totalScore", &MenuController::totalScore);
    t.Field("curLevel", &MenuController::curLevel);
    t.Field("startCanvasGrp", &MenuController::startCanvasGrp);
    t.Field("floorLevelTxt", &MenuController::floorLevelTxt);
    t.Field("levelPassedMenu", &MenuController::levelPassedMenu);
    t.Field("levelPassedInfo", &MenuController::levelPassedInfo);
    t.Field("levelPassedCanvasGrp", &MenuController::levelPassedCanvasGrp);
    t.Field("hudMenu", &MenuController::hudMenu);
    t.Field("hudScore", &MenuController::hudScore);
    t.Field("hudLevel", &MenuController::hudLevel);
    t.Field("hudFromLevel", &MenuController::hudFromLevel);
    t.Field("hudToLevel", &MenuController::hudToLevel);
    t.Field("hudLevelProgress", &MenuController::hudLevelProgress);
    t.Field("hudMenuCanvasGrp", &MenuController::hudMenuCanvasGrp);
    t.Field("BossCanvas", &MenuController::BossCanvas);
    t.Field("BossProgressBar", &MenuController::BossProgressBar);
    t.Field("BossNameTxt", &MenuController::BossNameTxt);
    t.Field("BossFillimg", &MenuController::BossFillimg);
    t.Field("BossCanvasGrp", &MenuController::BossCanvasGrp);
    t.Field("LoadingCanvas", &MenuController::LoadingCanvas);
    t.Field("LoadingCanvGrp", &MenuController::LoadingCanvGrp);
    t.Field("ComboBoxPanel", &MenuController::ComboBoxPanel);
    t.Field("comboTextTemplate", &MenuController::comboTextTemplate);
    t.Field("MotivationString", &MenuController::MotivationString);
    t.Field("ShortPointCombox", &MenuController::ShortPointCombox);
    t.Field("feverProgress", &MenuController::feverProgress);
    t.Field("RewardPanel", &MenuController::RewardPanel);
    t.Field("RewardPanelCanvasGrp", &MenuController::RewardPanelCanvasGrp);
    t.Field("CharacterPanel", &MenuController::CharacterPanel);
    t.Field("CharacterCanvasGrp", &MenuController::CharacterCanvasGrp);
    t.Field("SettingsPanel", &MenuController::SettingsPanel);
    t.Field("SettingsCanvasGrp", &MenuController::SettingsCanvasGrp);
    t.Field("RewardCoinsTxt", &MenuController::RewardCoinsTxt);

    // Operations an action carries one argument to; those taking two (ShowLevelPassMenu,
    // HideLevelPassMenu, HUDMenuHide, HUDUpdateLevelProgress, ShowCombo) are bound through
    // their one-argument forms.
    t.Operation("ShowStartMenu", &MenuController::ShowStartMenu);
    t.Operation("HideStartMenu", &MenuController::HideStartMenu);
    t.Operation("SetTotalScoreStart", &MenuController::SetTotalScoreStart);
    t.Operation("SetStartLevel", &MenuController::SetStartLevel);
    t.Operation("ShowCharacterMenu", &MenuController::ShowCharacterMenu);
    t.Operation("ShowCharacterHideStart", &MenuController::ShowCharacterHideStart);
    t.Operation("HideCharacterShowStart", &MenuController::HideCharacterShowStart);
    t.Operation("ShowSettingsMenu", &MenuController::ShowSettingsMenu);
    t.Operation("HideSettingsMenu", &MenuController::HideSettingsMenu);
    t.Operation("HideReward", &MenuController::HideReward);
    t.Operation("ShowReward", &MenuController::ShowReward);
    t.Operation("ShowLoadingScr", &MenuController::ShowLoadingScr);
    t.Operation("HideLoadingScr", &MenuController::HideLoadingScr);
    t.Operation("SetGotToNextLevel", &MenuController::SetGotToNextLevel);
    t.Operation("ShowLevelPassed", &MenuController::ShowLevelPassed);
    t.Operation("ShowLevelPassedBriefly", &MenuController::ShowLevelPassedBriefly);
    t.Operation("HideLevelPass", &MenuController::HideLevelPass);
    t.Operation("HUDMenuShow", &MenuController::HUDMenuShow);
    t.Operation("HUDHide", &MenuController::HUDHide);
    t.Operation("HUDSetLevel", &MenuController::HUDSetLevel);
    t.Operation("HUDSetLevelProgressMax", &MenuController::HUDSetLevelProgressMax);
    t.Operation("HUDAddLevelProgress", &MenuController::HUDAddLevelProgress);
    t.Operation("HUDSetLevelProgress", &MenuController::HUDSetLevelProgress);
    t.Operation("UpdateHudScore", &MenuController::UpdateHudScore);
    t.Operation("ShowMotivationCombo", &MenuController::ShowMotivationCombo);
    t.Operation("UpdateFever", &MenuController::UpdateFever);
    t.Operation("DisableFever", &MenuController::DisableFever);
    t.Operation("BossCanvasShow", &MenuController::BossCanvasShow);
    t.Operation("BossInitLives", &MenuController::BossInitLives);
    t.Operation("BossSetName", &MenuController::BossSetName);
    t.Operation("BossDecreaseCurLive", &MenuController::BossDecreaseCurLive);
}

} // namespace sky::ui
