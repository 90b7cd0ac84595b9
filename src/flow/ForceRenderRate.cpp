#include "flow/ForceRenderRate.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky::flow {

using namespace platform;

namespace {

// Sleeping is coarse: wake this long before the frame is due and spin for the rest. Seconds.
constexpr double SleepMargin = 0.01;

// A frame rate has a period that is a finite, positive number of seconds: this refuses zero,
// negatives, infinity, NaN, and rates so small that one over them overflows.
bool IsFrameRate(float rate) {
    const float period = 1.0f / rate;
    return std::isfinite(period) && period > 0.0f;
}

std::string RateText(float rate) {
    return FloatText(rate);
}

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void ForceRenderRate::Start() {
    rateSeen_ = Rate;
    if (!IsFrameRate(Rate)) {
        Log::Warning("ForceRenderRate on ", GetName(), ": Rate ", RateText(Rate),
                     " is not a frame rate; frames are not paced");
        return;
    }
    pacedRate_ = Rate;
    FramePolicy& policy = GetWorld().GetFramePolicy();
    policy.vSyncCount = 0;
    policy.targetFrameRate = 9999;
    currentFrameTime = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    StartRoutine(PaceFrames());
}

void ForceRenderRate::FollowRate() {
    // Compared bit for bit: NaN is unequal to itself and would otherwise warn every frame.
    if (Bits(Rate) == Bits(rateSeen_)) {
        return;
    }
    rateSeen_ = Rate;
    if (IsFrameRate(Rate)) {
        pacedRate_ = Rate;
        return;
    }
    Log::Warning("ForceRenderRate on ", GetName(), ": Rate ", RateText(Rate),
                 " is not a frame rate; still pacing at ", RateText(pacedRate_), " per second");
}

Routine ForceRenderRate::PaceFrames() {
    for (;;) {
        co_await EndOfFrame();
        FollowRate();
        const float period = 1.0f / pacedRate_;
        currentFrameTime += period;
        World& world = GetWorld();
        if (!world.GetFramePolicy().realTimePacing) {
            continue;
        }
        const Time& time = world.GetTime();
        const double now = time.RealtimeSinceStartup();
        const double late = now - currentFrameTime;
        if (late > period) {
            // NOTE: more than a whole frame behind (a stall, the window in the background):
            // catching up would run a burst of frames unpaced, so the schedule starts again from
            // now and the next frame is held to one period after this one.
            currentFrameTime = static_cast<float>(now);
            continue;
        }
        if (late >= 0.0) {
            // Behind by under a frame: this one goes at once and the next is held to the old
            // schedule, which keeps the average rate.
            continue;
        }
        const double sleepMilliseconds = std::floor((-late - SleepMargin) * 1000.0);
        if (sleepMilliseconds > 0.0) {
            time.SleepRealtime(sleepMilliseconds / 1000.0);
        }
        while (time.RealtimeSinceStartup() < currentFrameTime) {
            // Busy-wait: the last few milliseconds are too fine for the sleep above.
        }
    }
}

void ForceRenderRate::Describe(TypeInfo<ForceRenderRate>& t) {
    t.Field("Rate", &ForceRenderRate::Rate);
}

} // namespace sky::flow
