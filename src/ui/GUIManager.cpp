// GUIManager: screen switches as fade routines on game time, text count-ups and the coin punch
// through the tween system, the coin count in stored settings, and the number formats the HUD
// shows. See GUIManager.h for what each operation promises.
#include "ui/GUIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "flow/GameEvents.h"
#include "flow/LevelIndex.h"
#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kit/PointsManager.h"
#include "platform/kit/ProgressBar.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "platform/ui/WorldTextTween.h"

namespace sky::ui {

using namespace platform;

namespace {

// Seconds the player's and the opponents' score texts take to count up.
constexpr float SCORE_COUNT_SECONDS = 0.5f;
// Seconds the level's target score takes to count up.
constexpr float LEVEL_SCORE_COUNT_SECONDS = 0.7f;
// The coin display's punch on a pickup: a small, quick swell that does not swing back.
constexpr glm::vec3 COIN_PUNCH{0.2f, 0.2f, 0.2f};
constexpr float COIN_PUNCH_SECONDS = 0.1f;
// Digits the point total is padded to with leading zeros.
constexpr int POINTS_DIGITS = 5;
// Screens a HUD switches (start, won, level, boss, death, the HUD canvas itself).
constexpr std::size_t SCREEN_COUNT = 6;

// The shortest decimal text that reads back as the same float: 3 is "3", 2.5 is "2.5".
std::string ShortestDecimal(float value) {
    return FloatText(value);
}

// At least POINTS_DIGITS digits, leading zeros after the sign: 42 is "00042", -7 is "-00007".
std::string PaddedPoints(int points) {
    // Widened first: the magnitude of the lowest int does not fit an int.
    const std::int64_t magnitude = points < 0 ? -std::int64_t{points} : std::int64_t{points};
    std::string digits = std::to_string(magnitude);
    if (digits.size() < POINTS_DIGITS) {
        digits.insert(0, POINTS_DIGITS - digits.size(), '0');
    }
    return points < 0 ? "-" + digits : digits;
}

// A whole decimal int and nothing else ("12", "-3"); false for anything else, out of range too.
bool ParseDecimalInt(std::string_view text, int& value) {
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc{} && stop == end && !text.empty();
}

void SetText(const Ref<Text>& target, std::string_view value) {
    if (Text* text = target.Get()) {
        text->text.assign(value);
    }
}

void SwitchCanvasOf(Entity& screen, bool state) {
    if (Canvas* canvas = screen.GetComponent<Canvas>()) {
        canvas->SetEnabled(state);
    }
}

// Key and pad navigation between controls: on with the menus' screens, off during play.
void SetNavigation(bool state) {
    if (EventSystem* events = EventSystem::Instance()) {
        events->sendNavigationEvents = state;
    }
}

} // namespace

/* SCORES AND TEXTS */

void GUIManager::SetPlayerScore(const std::string& score) {
    CountUp(PlayerScore, score, SCORE_COUNT_SECONDS);
}

void GUIManager::SetEnemyScore(const std::string& score) {
    CountUp(EnemyScore, score, SCORE_COUNT_SECONDS);
}

void GUIManager::SetLevelScore(const std::string& score) {
    int target = 0;
    if (!ParseDecimalInt(score, target)) {
        Log::Warning(LogTag{"HUD", GetName()}, "SetLevelScore needs a decimal int, got \"", score,
                     "\"; the level score stays ", LevelScoreInt);
        return;
    }
    if (target > 0) {
        CountUp(LevelScore, score, LEVEL_SCORE_COUNT_SECONDS);
    } else if (WorldText* text = LevelScore.Get()) {
        // A count-up still under way would write over the "0" and end on its old target.
        TweenSystem::Of(GetWorld()).KillTweensOf(*text);
        text->text = "0";
    }
    LevelScoreInt = std::max(target, 0);
}

std::string GUIManager::GetLevelScore() const {
    const WorldText* text = LevelScore.Get();
    return text != nullptr ? text->text : std::string();
}

void GUIManager::SetLevelName(const std::string& level, const std::string& levelTo) {
    SetText(LevelText, level);
    SetText(LevelTxtFrom, level);
    SetText(LevelTxtTo, levelTo);
}

void GUIManager::UpdateHealthBar(float current, float min, float max, const std::string& playerID) {
    // NOTE: an overfull bar is left as it was, text included: the score bar stops at its target.
    if (current > max) {
        return;
    }
    for (const Ref<ProgressBar>& entry : HealthBars) {
        ProgressBar* bar = entry.Get();
        if (bar == nullptr || !bar->GetEntity().IsActiveInHierarchy() || bar->PlayerID != playerID) {
            continue;
        }
        if (const auto indexed = TxtProgrValues.find(playerID); indexed != TxtProgrValues.end()) {
            SetText(indexed->second, ShortestDecimal(current) + " / " + ShortestDecimal(max));
        }
        bar->UpdateBar(current, min, max);
    }
}

void GUIManager::RefreshPoints() {
    const PointsManager* points = PointsManager::Instance();
    SetText(PointsText, PaddedPoints(points != nullptr ? points->GetPoints() : 0));
}

void GUIManager::CountUp(const Ref<WorldText>& target, const std::string& to, float seconds) {
    WorldText* text = target.Get();
    if (text == nullptr) {
        return;
    }
    TweenWorldText(*text, to, seconds, ScrambleMode::Numerals);
}

/* SCREENS */

void GUIManager::SetDeathScreen(bool state, float delay) {
    SwitchScreen(DeathScreen, state, delay, Switch::Canvas);
}

void GUIManager::SetDeathScreen(bool state) {
    SetDeathScreen(state, 0.0f);
}

void GUIManager::SetWonScreen(bool state, float delay) {
    SwitchScreen(CanvasWonScreen, state, delay, Switch::Entity);
}

void GUIManager::SetWonScreen(bool state) {
    SetWonScreen(state, 0.0f);
}

void GUIManager::SetLevelScreen(bool state, float delay) {
    SwitchScreen(CanvasLevelScreen, state, delay, Switch::Entity);
}

void GUIManager::SetBossScreen(bool state) {
    SwitchScreen(CanvasBossFight, state, 0.0f, Switch::Entity);
}

void GUIManager::SetStartScreen(bool state) {
    SwitchScreen(CanvasStartScreen, state, 0.0f, Switch::Entity);
}

void GUIManager::SetPauseScreen(bool state) {
    Entity* screen = PauseScreen.Get();
    if (screen == nullptr) {
        return;
    }
    screen->SetActive(state);
    SetNavigation(state);
}

void GUIManager::SetHUDActive(bool state) {
    if (Canvas* canvas = HUDMainCanvas.Get()) {
        if (FadeGroup* group = HudGroup()) {
            StartFade(canvas->GetEntity(), *group, state ? Fade::In : Fade::Out, 0.0f);
        } else {
            canvas->SetEnabled(state);
        }
    }
    if (Text* points = PointsText.Get()) {
        points->SetEnabled(state);
    }
    if (Text* level = LevelText.Get()) {
        level->SetEnabled(state);
    }
}

void GUIManager::SwitchScreen(const Ref<Entity>& target, bool state, float delay, Switch without) {
    Entity* screen = target.Get();
    if (screen == nullptr) {
        return;
    }
    if (FadeGroup* group = screen->GetComponent<FadeGroup>()) {
        StartFade(*screen, *group, state ? Fade::In : Fade::Out, delay);
    } else if (without == Switch::Canvas) {
        // NOTE: no fade and no delay here: a screen without a group switches at once.
        SwitchCanvasOf(*screen, state);
    } else {
        screen->SetActive(state);
    }
    SetNavigation(state);
}

void GUIManager::StartFade(Entity& screen, FadeGroup& group, Fade fade, float delay) {
    const float duration = fade == Fade::In ? fadeInTime : fadeOutTime;
    ScreenFade* slot = FadeOf(screen.GetId());
    if (slot == nullptr) {
        slot = &fades_.emplace_back(ScreenFade{screen.GetId(), {}});
    }
    // The newest switch of a screen wins: a hide must not be undone by an older, delayed show,
    // and a delayed show must not leave a half-hidden screen hanging through its delay.
    SettleFade(*slot, screen, group);
    slot->fade = fade;
    slot->delayed = delay > 0.0f;
    slot->routine = StartRoutine(FadeScreen(screen, group, fade, duration, delay));
}

GUIManager::ScreenFade* GUIManager::FadeOf(ObjectId screen) {
    auto slot = std::find_if(fades_.begin(), fades_.end(),
                             [screen](const ScreenFade& f) { return f.screen == screen; });
    return slot == fades_.end() ? nullptr : &*slot;
}

bool GUIManager::StopFade(ScreenFade& slot) {
    if (!GetWorld().Routines().IsRunning(slot.routine)) {
        return false;
    }
    StopRoutine(slot.routine);
    slot.routine = {};
    return true;
}

void GUIManager::SettleFade(ScreenFade& slot, Entity& screen, FadeGroup& group) {
    if (!StopFade(slot) || slot.delayed) {
        return;
    }
    const bool shown = slot.fade == Fade::In;
    group.alpha = shown ? 1.0f : 0.0f;
    SwitchCanvasOf(screen, shown);
}

Routine GUIManager::FadeScreen(Ref<Entity> screen, Ref<FadeGroup> group, Fade fade, float duration,
                               float delay) {
    if (delay > 0.0f) {
        const ObjectId id = screen ? screen->GetId() : ObjectId{};
        co_await Seconds(delay);
        if (ScreenFade* slot = FadeOf(id)) {
            slot->delayed = false;
        }
    }
    if (fade == Fade::In && screen) {
        SwitchCanvasOf(*screen, true);
    }
    // Counted in whole frames, so that a 0.5 s fade takes exactly 30 frames whatever a running
    // float sum would round to; each step adds one frame of game time.
    const int frames =
        duration > 0.0f ? static_cast<int>(std::ceil(duration / Time::FrameSeconds - 1e-6)) : 0;
    // A zero duration lands at once on the end opacity instead of leaving it where it was.
    if (FadeGroup* faded = group.Get(); faded != nullptr && frames == 0) {
        faded->alpha = fade == Fade::In ? 1.0f : 0.0f;
    }
    for (int frame = 1; frame <= frames; ++frame) {
        const float progress =
            std::clamp(static_cast<float>(frame * Time::FrameSeconds / duration), 0.0f, 1.0f);
        if (FadeGroup* faded = group.Get()) {
            faded->alpha = fade == Fade::In ? progress : 1.0f - progress;
        }
        co_await NextFrame{};
    }
    if (fade == Fade::Out && screen) {
        SwitchCanvasOf(*screen, false);
    }
}

FadeGroup* GUIManager::HudGroup() {
    if (HUDCVGrp.Get() == nullptr) {
        if (const Canvas* canvas = HUDMainCanvas.Get()) {
            HUDCVGrp = canvas->GetComponent<FadeGroup>();
        }
    }
    return HUDCVGrp.Get();
}

/* COINS */

void GUIManager::AddCoins(int coins) {
    coinsInt += coins;
    ShowCoins();
    Text* display = coinsValue.Get();
    if (display == nullptr) {
        return;
    }
    const auto settle = [scale = Ref<Transform>(display->GetTransform())] {
        if (Transform* transform = scale.Get()) {
            transform->SetLocalScale({1.0f, 1.0f, 1.0f});
        }
    };
    TweenSystem::Of(GetWorld())
        .PunchScale(display->GetTransform(), COIN_PUNCH, COIN_PUNCH_SECONDS, 0, 0.0f)
        .OnComplete(settle);
}

void GUIManager::ShowCoins() {
    SetText(coinsValue, std::to_string(coinsInt));
}

/* LIFECYCLE */

void GUIManager::Awake() {
    fades_.reserve(SCREEN_COUNT);
    if (const FadeGroup* joystick = Joystick.Get()) {
        _initialJoystickAlpha = joystick->alpha;
    }
    if (const FadeGroup* buttons = Buttons.Get()) {
        _initialButtonsAlpha = buttons->alpha;
    }
    // NOTE: loaded even without a display: the count is stored back when a level is completed,
    // and a HUD without coins must not write 0 over the player's savings.
    coinsInt = GetWorld().GetSettings().GetInt(COINS_KEY, 0);
    ShowCoins();
    IndexBarTexts();
}

void GUIManager::IndexBarTexts() {
    for (const Ref<ProgressBar>& entry : HealthBars) {
        const ProgressBar* bar = entry.Get();
        if (bar == nullptr) {
            continue;
        }
        Text* text = bar->GetEntity().GetComponentInChildren<Text>(true);
        if (text == nullptr) {
            continue;
        }
        if (!TxtProgrValues.emplace(bar->PlayerID, Ref<Text>(text)).second) {
            Log::Warning(LogTag{"HUD", GetName()}, "two health bars share the player id \"", bar->PlayerID,
                         "\"; only the first one's value text is shown");
        }
    }
}

void GUIManager::OnEnable() {
    Subscribe<&GUIManager::StoreCoins>(flow::GameEvents::SectionCompleted);
    Subscribe<&GUIManager::DropDelayedShows>(flow::GameEvents::SectionStart);
    Subscribe<PointsEvent>(*this);
}

void GUIManager::Start() {
    if (const Canvas* canvas = HUDMainCanvas.Get()) {
        if (FadeGroup* group = canvas->GetComponent<FadeGroup>()) {
            HUDCVGrp = group;
        }
    }
    SetText(LevelTxt, std::to_string(flow::CurrentLevelIndex));
    RefreshPoints();
    SetPauseScreen(false);
    SetDeathScreen(false, 0.0f);
    SetWonScreen(false);
}

/* EVENTS */

void GUIManager::StoreCoins() {
    GetWorld().GetSettings().SetInt(COINS_KEY, coinsInt);
}

// A screen asked for by the attempt before (its won or death screen, due a second or two after
// the decision) must not come up over the new one. Fades already on screen play out.
void GUIManager::DropDelayedShows() {
    bool dropped = false;
    for (ScreenFade& slot : fades_) {
        if (slot.fade == Fade::In && slot.delayed && StopFade(slot)) {
            slot.delayed = false;
            dropped = true;
        }
    }
    // Navigation went on with the request; the screen it was for never comes.
    if (dropped) {
        SetNavigation(false);
    }
}

void GUIManager::OnEvent(const PointsEvent& event) {
    if (event.type == PointsMethod::AddCoin) {
        AddCoins(event.Points);
    }
}

/* REFLECTION */

void GUIManager::Describe(TypeInfo<GUIManager>& t) {
    t.Field("HUDMainCanvas", &GUIManager::HUDMainCanvas);
    t.Field("HUDCVGrp", &GUIManager::HUDCVGrp);
    t.Field("HUD", &GUIManager::HUD);
    t.Field("HealthBars", &GUIManager::HealthBars);
    t.Field("PauseScreen", &GUIManager::PauseScreen);
    t.Field("DeathScreen", &GUIManager::DeathScreen);
    t.Field("Buttons", &GUIManager::Buttons);
    t.Field("Joystick", &GUIManager::Joystick);
    t.Field("PointsText", &GUIManager::PointsText);
    t.Field("LevelText", &GUIManager::LevelText);
    t.Field("LevelTxtFrom", &GUIManager::LevelTxtFrom);
    t.Field("LevelTxtTo", &GUIManager::LevelTxtTo);
    t.Field("coinsValue", &GUIManager::coinsValue);
    t.Field("CanvasStartScreen", &GUIManager::CanvasStartScreen);
    t.Field("CanvasWonScreen", &GUIManager::CanvasWonScreen);
    t.Field("CanvasLevelScreen", &GUIManager::CanvasLevelScreen);
    t.Field("CanvasBossFight", &GUIManager::CanvasBossFight);
    t.Field("LevelTxt", &GUIManager::LevelTxt);
    t.Field("EnemyScore", &GUIManager::EnemyScore);
    t.Field("PlayerScore", &GUIManager::PlayerScore);
    t.Field("LevelScore", &GUIManager::LevelScore);
    t.Field("fadeOutTime", &GUIManager::fadeOutTime);
    t.Field("fadeInTime", &GUIManager::fadeInTime);
    // Run-time state, described so that scene bindings can read the level's target score.
    t.Field("LevelScoreInt", &GUIManager::LevelScoreInt);
    t.Field("coinsInt", &GUIManager::coinsInt);

    // Operations an action carries one argument to; those taking two or more (the delayed
    // screen switches, SetLevelName, UpdateHealthBar) are for code only. The one-argument
    // SetWonScreen and SetDeathScreen are the only overloads the registry can bind, so they
    // take the plain names.
    t.Operation("SetPlayerScore", &GUIManager::SetPlayerScore);
    t.Operation("SetEnemyScore", &GUIManager::SetEnemyScore);
    t.Operation("SetLevelScore", &GUIManager::SetLevelScore);
    t.Operation("SetWonScreen", static_cast<void (GUIManager::*)(bool)>(&GUIManager::SetWonScreen));
    t.Operation("SetDeathScreen", static_cast<void (GUIManager::*)(bool)>(&GUIManager::SetDeathScreen));
    t.Operation("SetBossScreen", &GUIManager::SetBossScreen);
    t.Operation("SetStartScreen", &GUIManager::SetStartScreen);
    t.Operation("SetPauseScreen", &GUIManager::SetPauseScreen);
    t.Operation("SetHUDActive", &GUIManager::SetHUDActive);
    t.Operation("RefreshPoints", &GUIManager::RefreshPoints);
}

} // namespace sky::ui
