#include "platform/core/Time.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sky::platform {

Time::Time() : startup_(std::chrono::steady_clock::now()) {}

void Time::SetFixedDeltaTime(float seconds) {
    assert(seconds > 0.0f);
    fixedDeltaTime_ = seconds;
}

double Time::RealtimeSinceStartup() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - startup_).count();
}

std::int64_t Time::FrameAfter(double seconds) const {
    const auto frames = static_cast<std::int64_t>(std::ceil(seconds * FramesPerSecond - WaitToleranceFrames));
    return frame_ + std::max<std::int64_t>(1, frames);
}

} // namespace sky::platform
