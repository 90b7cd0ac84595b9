/*
 * The setters and Awake all end in Refresh, which stores the value clamped and then passes its
 * place in the range to the fill image, if one is set. The clamp is permanent: lowering the
 * maximum below the value and raising it again does not bring the old value back.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/ui/Image.h"

namespace sky::platform {

float Slider::GetValue() const {
    return std::clamp(value_, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
}

void Slider::SetValue(float value) {
    value_ = value;
    Refresh();
}

void Slider::SetMinValue(float minValue) {
    minValue_ = minValue;
    Refresh();
}

void Slider::SetMaxValue(float maxValue) {
    maxValue_ = maxValue;
    Refresh();
}

// With the minimum above the maximum the bar runs backwards: from 10 to 0, a value of 2 gives (2 -
// 10) / -10 = 0.8.
float Slider::GetNormalizedValue() const {
    const float span = maxValue_ - minValue_;
    return span == 0.0f ? 0.0f : std::clamp((GetValue() - minValue_) / span, 0.0f, 1.0f);
}

void Slider::Awake() {
    Refresh();
}

void Slider::Refresh() {
    value_ = GetValue();
    if (Image* fill = fillImage.Get()) {
        fill->SetFillAmount(GetNormalizedValue());
    }
}

void Slider::Describe(TypeInfo<Slider>& t) {
    t.Field("minValue", &Slider::minValue_);
    t.Field("maxValue", &Slider::maxValue_);
    t.Field("value", &Slider::value_);
    t.Field("fillImage", &Slider::fillImage);
    t.Field("interactable", &Slider::interactable);
    t.Operation("SetValue", &Slider::SetValue);
}

} // namespace sky::platform
