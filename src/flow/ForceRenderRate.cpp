#include "flow/ForceRenderRate.h"

#include <chrono>
#include <thread>

#include "platform/core/World.h"

namespace sky::flow {

using namespace platform;

namespace {

// Sleeping is coarse: wake this long before the frame is due and spin for the rest.
constexpr float SleepMargin = 0.01f;

} // namespace

void ForceRenderRate::Start() {
    FramePolicy& policy = GetWorld().GetFramePolicy();
    policy.vSyncCount = 0;
    policy.targetFrameRate = 9999;
    currentFrameTime = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    StartRoutine(PaceFrames());
}

Routine ForceRenderRate::PaceFrames() {
    for (;;) {
        co_await EndOfFrame();
        currentFrameTime += 1.0f / Rate;
        World& world = GetWorld();
        if (!world.GetFramePolicy().realTimePacing) {
            continue;
        }
        const Time& time = world.GetTime();
        const float sleepSeconds = currentFrameTime - static_cast<float>(time.RealtimeSinceStartup()) - SleepMargin;
        if (sleepSeconds > 0.0f) {
            std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(sleepSeconds * 1000.0f)));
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
