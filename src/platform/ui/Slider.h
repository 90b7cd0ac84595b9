// Slider: a value between a minimum and a maximum, shown as a bar (level progress, a boss's
// lives, a loading bar). The value always stays inside the range; when a fill image is set, its
// fill amount follows the value's place in the range, so the bar draws as an image.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Image;

class Slider : public Component {
public:
    // The bar's fill; optional.
    Ref<Image> fillImage;
    // Whether the player may drag it.
    bool interactable = true;

    [[nodiscard]] float GetMinValue() const { return minValue_; }
    [[nodiscard]] float GetMaxValue() const { return maxValue_; }
    // Inside the range, whatever was written.
    [[nodiscard]] float GetValue() const;
    // Clamped into the range.
    void SetValue(float value);
    // Changing an end keeps the value inside the new range. With the minimum above the maximum
    // the range runs from the smaller to the larger.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    // The value's place in the range, 0 at the minimum to 1 at the maximum; 0 for an empty range.
    [[nodiscard]] float GetNormalizedValue() const;

    // Brings a value loaded from a scene file into the range and the fill in line with it.
    void Awake() override;

    static void Describe(TypeInfo<Slider>& t);

private:
    void Refresh();

    // Settings a scene sets ("minValue", "maxValue", "value"); kept private so every write
    // goes through the clamp. Usually 0, 1 and 0.
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
};

} // namespace sky::platform
