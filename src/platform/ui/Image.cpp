#include "platform/ui/Image.h"

#include <algorithm>

namespace sky::platform {

float Image::GetFillAmount() const {
    // A scene file writes the raw value: clamp on the way out too.
    return std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::Describe(TypeInfo<Image>& t) {
    t.Field("color", &Image::color);
    t.Field("sprite", &Image::sprite);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillAmount", &Image::fillAmount_);
    t.Operation("SetFillAmount", &Image::SetFillAmount);
}

} // namespace sky::platform
