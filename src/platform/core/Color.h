// Colour: linear RGBA, each channel 0..1. White by default, as materials start out. Also the
// hue-saturation-value form that random tints are drawn in.
#pragma once

#include <cmath>

#include <glm/glm.hpp>

namespace sky::platform {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    [[nodiscard]] glm::vec4 ToVec4() const { return {r, g, b, a}; }
    [[nodiscard]] static Color FromVec4(glm::vec4 v) { return {v.r, v.g, v.b, v.a}; }

    // A colour from hue, saturation and value, each 0..1. Hue runs once round the colour wheel
    // (0 red, 1/3 green, 2/3 blue) and wraps, so 1 is red again; saturation 0 is a grey of
    // brightness `value`.
    [[nodiscard]] static Color FromHSV(float hue, float saturation, float value, float alpha = 1.0f);

    friend bool operator==(const Color&, const Color&) = default;
};

inline Color Color::FromHSV(float hue, float saturation, float value, float alpha) {
    const float sextants = (hue - std::floor(hue)) * 6.0f;
    const float sextant = std::floor(sextants);
    const float along = sextants - sextant;
    const float low = value * (1.0f - saturation);
    const float falling = value * (1.0f - saturation * along);
    const float rising = value * (1.0f - saturation * (1.0f - along));
    // Modulo 6: rounding can carry a hue a hair below a whole turn onto 6, which is red again.
    switch (static_cast<int>(sextant) % 6) {
    case 0:
        return {value, rising, low, alpha};
    case 1:
        return {falling, value, low, alpha};
    case 2:
        return {low, value, rising, alpha};
    case 3:
        return {low, falling, value, alpha};
    case 4:
        return {rising, low, value, alpha};
    default:
        return {value, low, falling, alpha};
    }
}

} // namespace sky::platform
