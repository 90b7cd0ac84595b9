// GUIManager: the heads-up display of a level in play: score texts in the world, level texts,
// the level's score bar and its value text, the start/won/level/boss/death/pause screens with
// their fades, the point total and the coin count kept in stored settings. One per scene.
// The game feeds it one way: the manager, the spawner and the throwers call its operations
// below (reached as Instance()); it hears the level's start and end and the coin notices on the
// bus; it never calls back into the game. Depends on the interface model, the kit's progress
// bars and point total, tweens, events and the game's level index and event names.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SingleInstance.h"
#include "platform/events/EventListener.h"
#include "platform/events/GameEvent.h"
#include "platform/events/PointsEvent.h"

namespace sky::platform {
class Canvas;
class Entity;
class FadeGroup;
class ProgressBar;
class Text;
class WorldText;
} // namespace sky::platform

namespace sky::ui {

// Every field is optional: an operation whose target is not set skips that target.
class GUIManager final : public platform::SingleInstance<GUIManager>,
                         public platform::EventListener<platform::PointsEvent> {
public:
    // Where the coin count is kept between runs (an int).
    static constexpr std::string_view COINS_KEY = "MyCoins";

    /* SETTINGS — set in the scene, in this order */
    // The HUD's root canvas; SetHUDActive fades or switches it.
    platform::Ref<platform::Canvas> HUDMainCanvas;
    // The root canvas's fade group; taken from HUDMainCanvas before the first frame and
    // whenever it is found missing.
    platform::Ref<platform::FadeGroup> HUDCVGrp;
    // The HUD's root entity; for the scene's own bindings, nothing here uses it.
    platform::Ref<platform::Entity> HUD;
    // Progress bars picked by their PlayerID; the level's score bar is "Player1".
    std::vector<platform::Ref<platform::ProgressBar>> HealthBars;
    // Shown while paused; switched by activating its entity.
    platform::Ref<platform::Entity> PauseScreen;
    // Shown when the level is lost; without a fade group its canvas is switched, not its entity.
    platform::Ref<platform::Entity> DeathScreen;
    // On-screen controls; their opacities at creation are remembered below.
    platform::Ref<platform::FadeGroup> Buttons;
    platform::Ref<platform::FadeGroup> Joystick;
    // The point total, five digits with leading zeros ("00042").
    platform::Ref<platform::Text> PointsText;
    // Level numbers: LevelText and LevelTxtFrom show this level, LevelTxtTo the next.
    platform::Ref<platform::Text> LevelText;
    platform::Ref<platform::Text> LevelTxtFrom;
    platform::Ref<platform::Text> LevelTxtTo;
    // The coin count display; it punches its scale on each pickup.
    platform::Ref<platform::Text> coinsValue;

    /* STATE */
    // Coins owned, loaded from COINS_KEY at creation and stored there when a level is completed.
    int coinsInt = 0;

    /* SETTINGS — screens switched by SetStartScreen, SetWonScreen, SetLevelScreen, SetBossScreen */
    platform::Ref<platform::Entity> CanvasStartScreen;
    platform::Ref<platform::Entity> CanvasWonScreen;
    platform::Ref<platform::Entity> CanvasLevelScreen;
    platform::Ref<platform::Entity> CanvasBossFight;
    // Shows the current level index (counted from 0) before the first frame.
    platform::Ref<platform::Text> LevelTxt;
    // Score texts placed in the 3D scene, counted up with scrambled digits.
    platform::Ref<platform::WorldText> EnemyScore;
    platform::Ref<platform::WorldText> PlayerScore;
    platform::Ref<platform::WorldText> LevelScore;
    // Seconds of game time a screen takes to fade out. Usually 0.5.
    float fadeOutTime = 0.5f;
    // Seconds of game time a screen takes to fade in. Usually 0.5.
    float fadeInTime = 0.5f;

    /* STATE */
    // The level's target score: set by SetLevelGoal (the section spawner) and by SetLevelScore.
    int LevelScoreInt = 0;
    // Opacities of Joystick and Buttons at creation (0 when not set).
    float _initialJoystickAlpha = 0.0f;
    float _initialButtonsAlpha = 0.0f;
    // Each health bar's value text ("3 / 5"), by the bar's PlayerID; built at creation.
    std::map<std::string, platform::Ref<platform::Text>, std::less<>> TxtProgrValues;

    /* SCORES AND TEXTS */
    // Counts the world score text up to `score` over 0.5 s, unreached digits scrambled.
    void SetPlayerScore(const std::string& score);
    void SetEnemyScore(const std::string& score);
    // `score` must be a decimal int n: above 0 LevelScore counts up to it over 0.7 s, else it
    // shows "0" at once; LevelScoreInt becomes n, or 0 when n is negative. Any other text is the
    // caller's mistake: it is logged and both stay as they were.
    void SetLevelScore(const std::string& score);
    // The level's target score as the section spawner builds the level; shows nothing by itself.
    void SetLevelGoal(int points) { LevelScoreInt = points; }
    // The text LevelScore shows now (empty when it is not set).
    [[nodiscard]] std::string GetLevelScore() const;
    void SetLevelName(const std::string& level, const std::string& levelTo);
    // Moves every active bar of `playerID` to `current` between `min` and `max`, and its value
    // text to "current / max". A `current` above `max` changes nothing.
    void UpdateHealthBar(float current, float min, float max, const std::string& playerID);
    // The point total of the kit's PointsManager (0 without one) in PointsText.
    void RefreshPoints();

    /* SCREENS — each shows or hides its screen (a fade when it has a fade group, else at
       once) and turns the interface's key and pad navigation on or off with it. The newest
       switch of a screen wins outright: a fade still under way stops where it was heading (a
       ramp lands on its end, one still waiting out its delay is dropped), then the new one runs.
       A level start drops the shows still waiting out their delay: they belong to the attempt
       before (its won or death screen). */
    void SetDeathScreen(bool state, float delay);
    // At once, for the death screen's own buttons.
    void SetDeathScreen(bool state);
    void SetWonScreen(bool state, float delay);
    void SetWonScreen(bool state);
    void SetLevelScreen(bool state, float delay);
    void SetBossScreen(bool state);
    void SetStartScreen(bool state);
    // Activates or deactivates PauseScreen at once.
    void SetPauseScreen(bool state);
    // Fades the HUD canvas in or out (or switches it), and shows or hides the point and level texts.
    void SetHUDActive(bool state);

    /* LIFECYCLE */
    // Remembers the controls' opacities, loads the coin count, indexes the bars' value texts.
    void Awake() override;
    // Hears game events and points notices while active.
    void OnEnable() override;
    // Shows the level index and the point total, and hides the pause, death and won screens.
    void Start() override;

    /* EVENTS */
    // AddCoin adds to the coin count; other kinds belong to the PointsManager.
    void OnEvent(const platform::PointsEvent& event) override;

    static void Describe(platform::TypeInfo<GUIManager>& t);

private:
    enum class Fade { In, Out };
    // What a screen without a fade group switches: its entity, or (the death screen) its canvas.
    enum class Switch { Entity, Canvas };

    // The fade routine under way on one screen, so that a newer switch of it can take over.
    struct ScreenFade {
        platform::ObjectId screen;
        platform::RoutineId routine;
        Fade fade = Fade::In;
        // Still waiting out its delay: nothing of it is on screen yet.
        bool delayed = false;
    };

    void SwitchScreen(const platform::Ref<platform::Entity>& screen, bool state, float delay, Switch without);
    // Fades `screen`'s group, replacing any fade of the same screen still under way.
    void StartFade(platform::Entity& screen, platform::FadeGroup& group, Fade fade, float delay);
    platform::Routine FadeScreen(platform::Ref<platform::Entity> screen,
                                 platform::Ref<platform::FadeGroup> group, Fade fade, float duration,
                                 float delay);
    [[nodiscard]] ScreenFade* FadeOf(platform::ObjectId screen);
    void DropDelayedShows();
    // A completed level keeps the coins: "SectionCompleted" stores the count.
    void StoreCoins();
    // Stops the fade of `slot`; false when none was under way.
    bool StopFade(ScreenFade& slot);
    // Stops the fade of `slot` if it is under way, leaving its screen where the fade was heading.
    void SettleFade(ScreenFade& slot, platform::Entity& screen, platform::FadeGroup& group);
    // HUDCVGrp, looked up on the root canvas when it is missing.
    [[nodiscard]] platform::FadeGroup* HudGroup();
    void CountUp(const platform::Ref<platform::WorldText>& text, const std::string& to, float seconds);
    void AddCoins(int coins);
    void ShowCoins();
    void IndexBarTexts();

    // One entry per screen that has faded; room for all of them is made at creation.
    std::vector<ScreenFade> fades_;
};

} // namespace sky::ui
