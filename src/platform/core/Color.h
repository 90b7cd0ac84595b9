// Colour: linear RGBA, each channel 0..1. White by default, as materials start out.
#pragma once

#include <glm/glm.hpp>

namespace sky::platform {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    [[nodiscard]] glm::vec4 ToVec4() const { return {r, g, b, a}; }
    [[nodiscard]] static Color FromVec4(glm::vec4 v) { return {v.r, v.g, v.b, v.a}; }
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace sky::platform
