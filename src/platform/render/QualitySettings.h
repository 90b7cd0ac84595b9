// QualitySettings: how much drawing work the game allows itself on this device, set by the game
// at start-up and read by the backend each frame. Frame pacing (target rate, vertical sync,
// queued frames) is the world's FramePolicy (core/Time.h).
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::platform {

struct QualitySettings {
    // World units from the camera within which shadows are drawn; 0 draws none. Usually 150.
    float shadowDistance = 150.0f;

    static void Describe(TypeInfo<QualitySettings>& t) {
        t.Field("shadowDistance", &QualitySettings::shadowDistance);
    }
};

} // namespace sky::platform
