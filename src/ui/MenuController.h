// MenuController: the game's own screen layer: the start menu, the character screen, the settings
// panel, the reward panel, the loading screen, the level-passed screen and the HUD panel with its
// contents (score, level line and progress bar, combo texts, fever icons) and the boss canvas.
// Screens move by timed fades of their fade groups, run as routines of this component. One per
// scene (Instance()); it hears no events: buttons and GameEventBindings in the scene call it.
// Depends on the interface model, tweens, animators and the world's random generator.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SingleInstance.h"
#include "ui/HandlerList.h"

namespace sky::platform {
class Entity;
class FadeGroup;
class Image;
class Slider;
class Text;
class WorldText;
} // namespace sky::platform

namespace sky::ui {

class MenuController final : public platform::SingleInstance<MenuController> {
public:
    // The level-passed line; {0} is the level number.
    static constexpr std::string_view LevelPassedFormat = "LEVEL {0}";

    /* SETTINGS — set in the scene, in this order. A screen, group or text an operation needs
       and the scene left unset makes that operation do nothing (reported once at creation);
       the ones marked optional are skipped quietly. */
    // The start menu screen.
    platform::Ref<platform::Entity> startMenu;
    // Total line on the start menu ("TOTAL\n 40").
    platform::Ref<platform::Text> totalScore;
    // Level line on the start menu ("LEVEL 3").
    platform::Ref<platform::Text> curLevel;
    platform::Ref<platform::FadeGroup> startCanvasGrp;
    // A level label placed in the 3D scene; optional.
    platform::Ref<platform::WorldText> floorLevelTxt;
    // The level-passed screen.
    platform::Ref<platform::Entity> levelPassedMenu;
    // Its level line ("LEVEL 7"); optional.
    platform::Ref<platform::Text> levelPassedInfo;
    platform::Ref<platform::FadeGroup> levelPassedCanvasGrp;
    // The HUD panel; optional (without it the HUD fades do nothing).
    platform::Ref<platform::Entity> hudMenu;
    // HUD score, level line, the numbers at both ends of the progress bar, and the bar; optional.
    platform::Ref<platform::Text> hudScore;
    platform::Ref<platform::Text> hudLevel;
    platform::Ref<platform::Text> hudFromLevel;
    platform::Ref<platform::Text> hudToLevel;
    platform::Ref<platform::Slider> hudLevelProgress;
    platform::Ref<platform::FadeGroup> hudMenuCanvasGrp;
    // The boss canvas, its lives bar, name, the bar's fill (punched on each loss) and group.
    platform::Ref<platform::Entity> BossCanvas;
    platform::Ref<platform::Slider> BossProgressBar;
    platform::Ref<platform::Text> BossNameTxt;
    platform::Ref<platform::Image> BossFillimg;
    platform::Ref<platform::FadeGroup> BossCanvasGrp;
    // The loading screen between levels.
    platform::Ref<platform::Entity> LoadingCanvas;
    platform::Ref<platform::FadeGroup> LoadingCanvGrp;
    // Parent of the floating combo texts, and the template of one (a Text and an Animator).
    platform::Ref<platform::Entity> ComboBoxPanel;
    platform::Ref<platform::Entity> comboTextTemplate;
    // Texts a scoring hit may float (ShowMotivationCombo draws one); short ones for small hits.
    std::vector<std::string> MotivationString;
    std::vector<std::string> ShortPointCombox;
    // The fever icons, in display order.
    std::vector<platform::Ref<platform::Entity>> feverProgress;

    /* STATE */
    // Icons lit since the last DisableFever; jumps from 3 to 4 when OnFeverReached fires.
    int numOfActive = 0;

    /* SETTINGS (continued) */
    // The reward panel (coins of the level just won), the character screen, the settings panel.
    platform::Ref<platform::Entity> RewardPanel;
    platform::Ref<platform::FadeGroup> RewardPanelCanvasGrp;
    platform::Ref<platform::Entity> CharacterPanel;
    platform::Ref<platform::FadeGroup> CharacterCanvasGrp;
    platform::Ref<platform::Entity> SettingsPanel;
    platform::Ref<platform::FadeGroup> SettingsCanvasGrp;

    /* STATE */
    // Holds LevelPassedFormat from creation on.
    std::string sb;

    /* SETTINGS — this game's additions */
    // The reward panel's coin line ("+12"); optional.
    platform::Ref<platform::Text> RewardCoinsTxt;

    // Fired when the third fever icon lights; one empty handler is in it from the start.
    static HandlerList OnFeverReached;

    /* FADES — routines the controller runs; each takes its first step in the frame it starts. */
    platform::Routine FadeIn(float time, platform::Ref<platform::Entity> go,
                             platform::Ref<platform::FadeGroup> canvasGrp, platform::ActionList onFinishEvent,
                             float delay);
    platform::Routine FadeOut(float time, platform::Ref<platform::Entity> go,
                              platform::Ref<platform::FadeGroup> canvasGrp,
                              platform::ActionList onFinishEvent, float delay);

    /* SCREENS */
    void ShowStartMenu();
    void HideStartMenu();
    void SetTotalScoreStart(int val);
    void SetStartLevel(int val);
    void ShowCharacterMenu();
    void ShowCharacterHideStart();
    void HideCharacterShowStart();
    void ShowSettingsMenu();
    void HideSettingsMenu();
    void HideReward();
    void ShowLoadingScr();
    void HideLoadingScr();
    void SetGotToNextLevel(bool gotonext);
    void ShowLevelPassMenu(int levelNum, bool autoHide);
    void HideLevelPassMenu(float time, float delay);
    void HideLevelPass();
    void HUDMenuShow();
    void HUDMenuHide(float _time, bool showStartMenu);

    /* HUD PANEL AND BOSS CANVAS */
    void HUDSetLevel(int levelNum);
    void HUDSetLevelProgressMax(float val);
    void HUDUpdateLevelProgress(float val, bool setDirect);
    void UpdateHudScore(int score);
    void ShowCombo(const std::string& _text, int scoreEarned);
    void UpdateFever();
    void DisableFever(float time);
    void BossCanvasShow(bool show);
    void BossInitLives(int lives);
    void BossSetName(const std::string& _BossName);
    void BossDecreaseCurLive(int value);

    /* ONE-ARGUMENT FORMS — actions carry at most one argument, so the scene binds these */
    // ShowLevelPassMenu(levelNum, false): the screen stays until a hide.
    void ShowLevelPassed(int levelNum) { ShowLevelPassMenu(levelNum, false); }
    // ShowLevelPassMenu(levelNum, true).
    void ShowLevelPassedBriefly(int levelNum) { ShowLevelPassMenu(levelNum, true); }
    // HUDMenuHide(time, false).
    void HUDHide(float time) { HUDMenuHide(time, false); }
    // HUDUpdateLevelProgress(val, false) and (val, true).
    void HUDAddLevelProgress(float val) { HUDUpdateLevelProgress(val, false); }
    void HUDSetLevelProgress(float val) { HUDUpdateLevelProgress(val, true); }
    // ShowCombo with a text drawn from MotivationString (the template's own text when empty).
    void ShowMotivationCombo();
    // Shows the reward panel with "+coins" over 0.3 s (the panel's hide is HideReward).
    void ShowReward(int coins);

    /* LIFECYCLE */
    // Fills sb, and reports every screen, group and text the scene left unset that operations need.
    void Awake() override;

    static void Describe(platform::TypeInfo<MenuController>& t);

private:
    // A fade with its follow-up being one of this controller's operations.
    void Fade(bool in, float time, const platform::Ref<platform::Entity>& go,
              const platform::Ref<platform::FadeGroup>& group, void (MenuController::*then)() = nullptr,
              float delay = 0.0f);
    platform::Routine FadeRoutine(bool in, float time, platform::Ref<platform::Entity> go,
                                  platform::Ref<platform::FadeGroup> group, platform::ActionList onFinish,
                                  void (MenuController::*then)(), float delay);
    platform::Routine DisableFeverRoutine(float time);
    // The follow-up of an auto-hiding level-passed screen: HideLevelPassMenu(1, 1).
    void HideLevelPassAfterShown();
    // The follow-up of the boss canvas's fade-in: HUDMenuHide(0.5, false).
    void HideHudAfterBoss();
    [[nodiscard]] static bool ActiveInHierarchy(const platform::Ref<platform::Entity>& screen);
};

} // namespace sky::ui
