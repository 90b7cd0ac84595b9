// The menu controller's HUD panel and boss canvas: the score with its punch, the level texts and
// progress bar, floating combo texts, the fever icons with OnFeverReached, the boss's lives.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Color.h"
#include "platform/core/Entity.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "ui/MenuController.h"

namespace sky::ui {

using namespace platform;

namespace {

// A combo text whose animator plays no clip lives this long, in seconds.
constexpr float ComboFallbackSeconds = 0.5f;

// An unset text is skipped, which is what lets the HUD's optional labels be missing.
void SetText(const Ref<Text>& text, const std::string& value) {
    if (Text* shown = text.Get()) {
        shown->text = value;
    }
}

} // namespace

// Level 3 shows "Level 3" on the HUD and the floor label, with 3 and 4 at the two ends of the
// progress bar.
void MenuController::HUDSetLevel(int levelNum) {
    const std::string level = "Level " + std::to_string(levelNum);
    SetText(hudLevel, level);
    // Written separately because the floor label is a WorldText, which SetText does not take.
    if (WorldText* floor = floorLevelTxt.Get()) {
        floor->text = level;
    }
    SetText(hudFromLevel, std::to_string(levelNum));
    SetText(hudToLevel, std::to_string(levelNum + 1));
}

// Also empties the bar, so call it before adding a level's progress, not after.
void MenuController::HUDSetLevelProgressMax(float val) {
    if (Slider* bar = hudLevelProgress.Get()) {
        bar->SetMaxValue(val);
        bar->SetValue(0.0f);
    }
}

void MenuController::HUDUpdateLevelProgress(float val, bool setDirect) {
    if (Slider* bar = hudLevelProgress.Get()) {
        // With the bar at 3 and val 2, adding gives 5 and setting directly gives 2.
        bar->SetValue(setDirect ? val : bar->GetValue() + val);
    }
}

void MenuController::UpdateHudScore(int score) {
    Text* text = hudScore.Get();
    if (text == nullptr) {
        return;
    }
    text->text = std::to_string(score);
    // The completion handler puts the scale back to exactly 1, so hits that follow each other
    // within the 0.1 s punch do not leave the label off its size. It holds a reference, not a
    // pointer, because it runs later.
    TweenSystem::Of(GetWorld())
        .PunchScale(text->GetTransform(), {0.3f, 0.3f, 0.3f}, 0.1f, 10, 1.0f)
        .OnComplete([label = Ref<Transform>(text->GetTransform())] {
            if (Transform* shown = label.Get()) {
                shown->SetLocalScale({1.0f, 1.0f, 1.0f});
            }
        });
}

// Floats one copy of the template at a random place, in a random colour, and schedules its removal
// at once, so the caller has nothing to clean up. scoreEarned has no effect on the result.
void MenuController::ShowCombo(const std::string& _text, int scoreEarned) {
    (void)scoreEarned;
    Entity* panel = ComboBoxPanel.Get();
    const Entity* original = comboTextTemplate.Get();
    if (panel == nullptr || original == nullptr) {
        return;
    }
    World& world = GetWorld();
    Random& random = world.GetRandom();
    const int x = random.Range(-120, 120);
    const int y = random.Range(-220, 220);
    const Transform& from = original->GetTransform();
    // Only x and y are random; depth and rotation come from the template.
    Entity& combo = world.Instantiate(
        *original, {static_cast<float>(x), static_cast<float>(y), from.GetPosition().z}, from.GetRotation());
    combo.GetTransform().SetParent(&panel->GetTransform(), false);
    if (Text* text = combo.GetComponentInChildren<Text>(true)) {
        const float hue = random.Range(0.0f, 1.0f);
        // Brightness starts at one half, so with full saturation the colour is never close to
        // black.
        const float brightness = random.Range(0.5f, 1.0f);
        text->color = Color::FromHSV(hue, 1.0f, brightness, 1.0f);
        if (!_text.empty()) {
            text->text = _text;
        }
    }
    // The draw gives 0 or 1, so about half of the texts shake.
    if (random.Range(0, 2) == 1) {
        TweenSystem::Of(world).ShakeRotation(combo.GetTransform(), 0.5f, 90.0f, 10, 90.0f, true);
    }
    const Animator* animator = combo.GetComponentInChildren<Animator>(true);
    const float clip = animator != nullptr ? animator->GetCurrentClipLength() : 0.0f;
    // The copy lives as long as its animation clip. Without this, each hit would leave another
    // text in the panel.
    world.Destroy(combo, clip > 0.0f ? clip : ComboFallbackSeconds);
}

void MenuController::ShowMotivationCombo() {
    std::string text;
    if (!MotivationString.empty()) {
        // The upper bound is left out of the draw, so the index stays within the list. The empty
        // check above is needed because an empty list has no index to draw.
        text = MotivationString[static_cast<std::size_t>(
            GetWorld().GetRandom().Range(0, static_cast<int>(MotivationString.size())))];
    }
    ShowCombo(text, 1);
}

// Lights at most one icon per call, the first in order whose flag is off; unset entries are passed
// over.
void MenuController::UpdateFever() {
    // NOTE: an icon counts as lit by its own flag, not by whether it shows: while the HUD panel
    // is hidden (a boss fight) every call would otherwise "light" the first icon again and count
    // up to the notification with one icon on.
    for (const Ref<Entity>& icon : feverProgress) {
        Entity* entity = icon.Get();
        if (entity != nullptr && !entity->IsActiveSelf()) {
            entity->SetActive(true);
            ++numOfActive;
            break;
        }
    }
    if (numOfActive == 3) {
        // Moving on to 4 makes the notification fire once: with three icons, a fourth call lights
        // nothing and would otherwise find the count still at 3. It is set before firing, so a
        // handler that calls UpdateFever does not set it off again.
        numOfActive = 4;
        OnFeverReached.Fire();
    }
}

void MenuController::DisableFever(float time) {
    StartRoutine(DisableFeverRoutine(time));
}

Routine MenuController::DisableFeverRoutine(float time) {
    // NOTE: a wait of 0 still lasts until the next frame.
    if (time > 0.0f) {
        co_await Seconds(time);
    } else {
        co_await NextFrame{};
    }
    for (const Ref<Entity>& icon : feverProgress) {
        if (Entity* entity = icon.Get()) {
            entity->SetActive(false);
        }
    }
    // Must be reset together with the icons. Left at 4, the next three icons would count 5, 6 and
    // 7, and OnFeverReached would not fire again.
    numOfActive = 0;
}

// The canvas and the HUD take turns. Showing hides the HUD once the canvas is fully in; hiding
// brings the HUD back through HUDMenuShow, which holds it back while the start menu is up.
void MenuController::BossCanvasShow(bool show) {
    if (!BossCanvas || !BossCanvasGrp) {
        return;
    }
    if (!show) {
        Fade(false, 0.3f, BossCanvas, BossCanvasGrp, &MenuController::HUDMenuShow);
        return;
    }
    Fade(true, 0.2f, BossCanvas, BossCanvasGrp, &MenuController::HideHudAfterBoss);
    if (Slider* bar = BossProgressBar.Get()) {
        // The 0.2 s delay equals the canvas's fade-in, so the bar's punch begins when the canvas
        // is fully visible.
        TweenSystem::Of(GetWorld())
            .PunchScale(bar->GetTransform(), {0.5f, 0.5f, 0.5f}, 0.5f, 6, 0.8f)
            .SetDelay(0.2f);
    }
}

void MenuController::HideHudAfterBoss() {
    HUDMenuHide(0.5f, false);
}

// The bar starts full: 5 lives give a maximum of 5 and a value of 5.
void MenuController::BossInitLives(int lives) {
    if (Slider* bar = BossProgressBar.Get()) {
        bar->SetMaxValue(static_cast<float>(lives));
        bar->SetValue(static_cast<float>(lives));
    }
}

void MenuController::BossSetName(const std::string& _BossName) {
    SetText(BossNameTxt, _BossName);
}

void MenuController::BossDecreaseCurLive(int value) {
    Slider* bar = BossProgressBar.Get();
    Image* fill = BossFillimg.Get();
    // Both are required: without the fill image, the bar is not lowered either.
    if (bar == nullptr || fill == nullptr) {
        return;
    }
    TweenSystem& tweens = TweenSystem::Of(GetWorld());
    // Both at the sequence's start, on the tweens' next update.
    tweens.Sequence(*this)
        .AppendCallback([&tweens, fillAt = Ref<Transform>(fill->GetTransform())] {
            if (Transform* punched = fillAt.Get()) {
                tweens.PunchScale(*punched, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 0.5f);
            }
        })
        .AppendCallback([lives = Ref<Slider>(*bar), value] {
            if (Slider* shown = lives.Get()) {
                // Subtracts from the value the bar has when the callback runs, so two hits of 1
                // before the tweens update take 5 lives to 3.
                shown->SetValue(shown->GetValue() - static_cast<float>(value));
            }
        });
}

} // namespace sky::ui
