/*
 * Turns a value into a fill share and brings the image and slider to it. UpdateBar stores the
 * target, ends any running tween, then either jumps or starts a new one; both ways go through
 * ShowFill, which keeps displayedFill_ in step with what is drawn.
 */
#include "platform/kit/ProgressBar.h"

#include "platform/core/World.h"
#include "platform/kit/BarFill.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace sky::platform {

void ProgressBar::UpdateBar(float current, float min, float max) {
    current_ = current;
    min_ = min;
    max_ = max;
    targetFill_ = BarFill(current, min, max);

    // A new value takes over from a smoothing still under way, from where that one has got to.
    if (!smoothing_.IsNull()) {
        // Left running, the old tween would go on writing its own fills against the new one.
        TweenSystem::Of(GetWorld()).Kill(smoothing_);
        smoothing_ = {};
    }
    if (!SmoothFill || SmoothTime <= 0.0f) {
        ShowFill(targetFill_);
        return;
    }
    const auto shown = [this] { return displayedFill_; };
    const auto show = [this](float fill) { ShowFill(fill); };
    // Starts from the displayed fill: interrupted at 0.3 on the way to 0.5, a new target of 0.8
    // eases from 0.3.
    smoothing_ = TweenSystem::Of(GetWorld()).Float(*this, shown, show, targetFill_, SmoothTime);
}

void ProgressBar::Awake() {
    // Without a foreground image both fills stay 0, whatever the slider shows.
    if (const Image* fill = ForegroundBar.Get()) {
        displayedFill_ = fill->GetFillAmount();
        targetFill_ = displayedFill_;
    }
}

void ProgressBar::ShowFill(float fill) {
    displayedFill_ = fill;
    if (Image* image = ForegroundBar.Get()) {
        image->SetFillAmount(fill);
    }
    if (Slider* slider = BarSlider.Get()) {
        // Range before value, so the fill is set against 0..1.
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(1.0f);
        slider->SetValue(fill);
    }
}

void ProgressBar::Describe(TypeInfo<ProgressBar>& t) {
    t.Field("PlayerID", &ProgressBar::PlayerID);
    t.Field("ForegroundBar", &ProgressBar::ForegroundBar);
    t.Field("BarSlider", &ProgressBar::BarSlider);
    t.Field("SmoothFill", &ProgressBar::SmoothFill);
    t.Field("SmoothTime", &ProgressBar::SmoothTime);
}

} // namespace sky::platform
