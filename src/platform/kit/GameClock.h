// The clock the kit's windows and cooldowns read: game time in seconds, taken at the physics
// step's own time inside a fixed step so that a window counted in steps comes out exact.
// Depends on the core's Time.
#pragma once

#include "platform/core/Time.h"

namespace sky::platform {

// Seconds of game time of the step being run now.
[[nodiscard]] inline double KitNow(const Time& time) {
    return time.InFixedStep() ? time.FixedTime() : time.Now();
}

// Whether `now` has reached `moment`. Physics steps add 0.02 s as a float and fall short of
// round numbers by a few nanoseconds; without the tolerance a 0.5 s window would end a step late.
[[nodiscard]] inline bool HasReached(double now, double moment) {
    constexpr double TOLERANCE = 1e-6;
    return now + TOLERANCE >= moment;
}

} // namespace sky::platform
