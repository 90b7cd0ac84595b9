// RenderSettings: the look of the whole scene that no single renderer owns: fog. A described
// record, so a scene file can set it; the backend reads it every frame.
#pragma once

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

    static void Describe(TypeInfo<RenderSettings>& t) {
        t.Field("fog", &RenderSettings::fog);
        t.Field("fogColor", &RenderSettings::fogColor);
        t.Field("fogDensity", &RenderSettings::fogDensity);
    }
};

} // namespace sky::platform
