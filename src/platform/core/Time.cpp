/*
 * Measures real time from a start-up reading of a replaceable clock, and turns waits in seconds
 * into frame numbers.
 */
#include "platform/core/Time.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/RealClock.h"

namespace sky::platform {

Time::Time() : realClock_(&RealClock::Steady()), startup_(realClock_->Now()) {}

void Time::SetFixedDeltaTime(float seconds) {
    assert(seconds > 0.0f);
    fixedDeltaTime_ = seconds;
}

double Time::RealtimeSinceStartup() const {
    return realClock_->Now() - startup_;
}

void Time::SleepRealtime(double seconds) const {
    realClock_->Sleep(seconds);
}

void Time::SetRealClock(RealClock& clock) {
    realClock_ = &clock;
    // Read again because the old clock's reading means nothing on the new one.
    startup_ = clock.Now();
}

std::int64_t Time::FrameAfter(double seconds) const {
    // 0.2f gives slightly over 12 frames, which the tolerance brings back to 12; a wait of zero is
    // raised to one frame.
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds * FramesPerSecond - WaitToleranceFrames));
    return frame_ + std::max<std::int64_t>(1, frames);
}

} // namespace sky::platform
