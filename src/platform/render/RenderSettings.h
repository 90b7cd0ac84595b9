// RenderSettings: the look of the whole scene that no single renderer owns: fog and the one
// directional light (the sun). A described record, so a scene file can set it; the backend
// reads it every frame.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/TypeInfo.h"

namespace sky::platform {

struct RenderSettings {
    // Whether distant things fade into the fog colour.
    bool fog = false;
    // Colour far things fade to; usually the sky's horizon colour.
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Exponential-squared density per world unit; usually 0.01 (half hidden at about 83 units).
    float fogDensity = 0.01f;

    // World direction the sun's light travels in (any length but zero). Usually down and
    // forward, a sun at 50 degrees of pitch turned -30 degrees about y.
    glm::vec3 lightDirection{-0.32f, -0.77f, 0.56f};
    // Colour and strength of the sun on lit surfaces facing it. Usually a warm white.
    Color lightColor{1.0f, 0.96f, 0.88f, 1.0f};
    // Light every lit surface gets whatever it faces, so the sides away from the sun stay
    // readable. Usually a cool grey around 0.4.
    Color ambientColor{0.40f, 0.42f, 0.47f, 1.0f};

    static void Describe(TypeInfo<RenderSettings>& t) {
        t.Field("fog", &RenderSettings::fog);
        t.Field("fogColor", &RenderSettings::fogColor);
        t.Field("fogDensity", &RenderSettings::fogDensity);
        t.Field("lightDirection", &RenderSettings::lightDirection);
        t.Field("lightColor", &RenderSettings::lightColor);
        t.Field("ambientColor", &RenderSettings::ambientColor);
    }
};

} // namespace sky::platform
