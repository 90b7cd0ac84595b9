// QualitySettings: how much drawing work the game allows itself on this device, set by the game
// at start-up and read by the backend each frame. Frame pacing (target rate, vertical sync,
// queued frames) is the world's FramePolicy (core/Time.h).
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::platform {

struct QualitySettings {
    // World units from the camera within which shadows are drawn; 0 draws none. Usually 150.
    float shadowDistance = 150.0f;
    // Share of each particle burst that is drawn, 0..1: weak devices draw a quarter. Usually 1.
    float particleShare = 1.0f;

    static void Describe(TypeInfo<QualitySettings>& t) {
        t.Field("shadowDistance", &QualitySettings::shadowDistance);
        t.Field("particleShare", &QualitySettings::particleShare);
    }
};

} // namespace sky::platform
