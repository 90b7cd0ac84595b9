// ForceRenderRate: holds every frame back until its moment in real time, for a steady frame
// rate on devices whose vertical sync is unreliable. It sleeps, then busy-waits, on the main
// thread at the end of each frame, and after a stall restarts its schedule rather than race to
// catch up. It paces only while the world's frame policy allows real-time pacing (headless runs
// and tests switch that off and run at full speed).
#pragma once

#include "platform/core/Component.h"

namespace sky::flow {

class ForceRenderRate : public platform::Component {
public:
    /* SETTINGS */
    // Frames per second to hold to. Usually 50. Zero, negative or not finite is refused with a
    // warning: bad at Start, the pacer changes nothing; bad later, it keeps the last good rate.
    float Rate = 50.0f;

    /* STATE */
    // Seconds of real time since start-up at which the next frame is due.
    float currentFrameTime = 0.0f;

    void Start() override;

    static void Describe(platform::TypeInfo<ForceRenderRate>& t);

private:
    platform::Routine PaceFrames();
    // Takes up a change to Rate if it is a frame rate; warns once for each change to one that is not.
    void FollowRate();

    // Frames per second the schedule runs at: the last good Rate.
    float pacedRate_ = 0.0f;
    // Rate as last looked at, so that a bad value is warned about once and not every frame.
    float rateSeen_ = 0.0f;
};

} // namespace sky::flow
