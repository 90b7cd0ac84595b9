// ForceRenderRate: holds every frame back until its moment in real time, for a steady frame
// rate on devices whose vertical sync is unreliable. It sleeps, then busy-waits, on the main
// thread at the end of each frame. It paces only while the world's frame policy allows real-time
// pacing (headless runs and tests switch that off and run at full speed).
#pragma once

#include "platform/core/Component.h"

namespace sky::flow {

class ForceRenderRate : public platform::Component {
public:
    /* SETTINGS */
    // Frames per second to hold to. Usually 50.
    float Rate = 50.0f;

    /* STATE */
    // Seconds of real time since start-up at which the next frame is due.
    float currentFrameTime = 0.0f;

    void Start() override;

    static void Describe(platform::TypeInfo<ForceRenderRate>& t);

private:
    platform::Routine PaceFrames();
};

} // namespace sky::flow
