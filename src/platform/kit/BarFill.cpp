/*
 * Turns a value and its range into a clamped fill share.
 */
#include "platform/kit/BarFill.h"

#include <algorithm>
#include <cmath>

namespace sky::platform {

float BarFill(float current, float min, float max) {
    const float span = max - min;
    if (span == 0.0f || !std::isfinite(span)) {
        return 0.0f;
    }
    // Reversed range 10 to 0: current 4 gives -6 / -10 = 0.6.
    const float share = (current - min) / span;
    return std::isnan(share) ? 0.0f : std::clamp(share, 0.0f, 1.0f);
}

} // namespace sky::platform
