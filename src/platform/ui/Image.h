// Image: a coloured picture in the interface (icons, bar fills, backgrounds, the reticle), drawn
// over its entity's rectangle. Its fill amount shows only part of it, which is how progress
// bars fill up.
#pragma once

#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace sky::platform {

enum class FillMethod {
    // Grows from the left edge.
    Horizontal,
    // Grows from the bottom edge.
    Vertical,
    // Sweeps clockwise from the top, like a clock hand.
    Radial360,
};

template <> struct EnumNames<FillMethod> {
    static constexpr EnumValue values[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
};

class Image : public Component {
public:
    // Tint of the picture (or the plain rectangle), multiplied by the fade groups' opacity.
    Color color;
    // Content path of the PNG picture ("sprites/Reticle.png"); empty draws a plain rectangle.
    std::string sprite;
    // How a fill amount below 1 cuts the picture.
    FillMethod fillMethod = FillMethod::Horizontal;

    // Share of the picture shown, 0..1; 1 shows it whole.
    [[nodiscard]] float GetFillAmount() const;
    // Clamped into 0..1.
    void SetFillAmount(float amount);

    static void Describe(TypeInfo<Image>& t);

private:
    // Setting "fillAmount", 0..1: share shown. Usually 1.
    float fillAmount_ = 1.0f;
};

} // namespace sky::platform
