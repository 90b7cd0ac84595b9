// ProgressBar: a bar that shows where a value stands between a minimum and a maximum (a score
// towards its target, sections passed), known by a player id so that a HUD can drive the bar of
// one player. It fills a foreground Image and/or moves a Slider, at once or eased over a short
// time through the tween library. Depends on the interface model and the tween system.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace sky::platform {

class Image;
class Slider;

class ProgressBar : public Component {
public:
    /* SETTINGS */
    // Whose bar this is; callers pick bars by it. Usually "Player1".
    std::string PlayerID;
    // The fill drawn over the bar's background; optional.
    Ref<Image> ForegroundBar;
    // A slider to move as well; its range becomes 0..1 and its value the fill. Optional.
    Ref<Slider> BarSlider;
    // Ease the fill towards each new value instead of jumping. Usually false.
    bool SmoothFill = false;
    // Seconds of game time a smoothed fill takes to reach a new value. Usually 0.2.
    float SmoothTime = 0.2f;

    /* OPERATIONS */
    // Shows `current` between `min` and `max`: the fill becomes its share of the range (see
    // BarFill.h for empty and reversed ranges).
    void UpdateBar(float current, float min, float max);

    /* STATE */
    // The last values given to UpdateBar.
    [[nodiscard]] float GetCurrent() const { return current_; }
    [[nodiscard]] float GetMinimum() const { return min_; }
    [[nodiscard]] float GetMaximum() const { return max_; }
    // The share the bar is heading for, and the share it shows now (the same unless smoothing).
    [[nodiscard]] float GetTargetFill() const { return targetFill_; }
    [[nodiscard]] float GetDisplayedFill() const { return displayedFill_; }

    /* LIFECYCLE */
    // Starts from the fill the scene gave the foreground image.
    void Awake() override;

    static void Describe(TypeInfo<ProgressBar>& t);

private:
    void ShowFill(float fill);

    float current_ = 0.0f;
    float min_ = 0.0f;
    float max_ = 1.0f;
    float targetFill_ = 0.0f;
    float displayedFill_ = 0.0f;
    TweenHandle smoothing_;
};

} // namespace sky::platform
