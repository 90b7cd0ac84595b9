// Game time: an integer frame count, exactly 1/60 s per frame whatever the real frame took, so a
// slow device runs the game slower instead of in larger steps; a fixed physics step beside it;
// and real time since start-up for pacing. The world advances it; everyone else reads it.
#pragma once

#include <cstdint>

namespace sky::platform {

class RealClock;

class Time {
public:
    // Seconds of game time per frame. Usually 60 frames per second.
    static constexpr int FramesPerSecond = 60;
    static constexpr double FrameSeconds = 1.0 / FramesPerSecond;

    Time();

    // Frames completed or in progress: 0 before the first frame, 1 during the first.
    [[nodiscard]] std::int64_t FrameCount() const { return frame_; }
    // Seconds of game time at the current frame (frame count / 60, in double precision).
    [[nodiscard]] double Now() const { return static_cast<double>(frame_) * FrameSeconds; }
    // Seconds this step advances: 1/60 in a frame, the fixed step inside fixed steps.
    [[nodiscard]] float DeltaTime() const {
        return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(FrameSeconds);
    }
    // Seconds per physics step. Usually 0.02.
    [[nodiscard]] float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    // Game time reached by the physics steps taken so far.
    [[nodiscard]] double FixedTime() const { return fixedTime_; }
    [[nodiscard]] bool InFixedStep() const { return inFixedStep_; }

    // Seconds of real time since start-up: since this Time was made or last given a clock.
    [[nodiscard]] double RealtimeSinceStartup() const;
    // Holds the main thread for `seconds` of real time on the same clock, so that a scripted
    // clock moves on instead of the test waiting.
    void SleepRealtime(double seconds) const;
    // Reads and sleeps on `clock` from now on (the steady clock until then); it must outlive this
    // Time or be replaced first. NOTE: real time since start-up starts again from 0 on the new
    // clock, so give it before anything has read real time (before the first frame).
    void SetRealClock(RealClock& clock);

    // The first frame, counted from the current one, whose game time has moved at least
    // `seconds` on; never the current frame itself. 0.2 s from frame 0 is frame 12.
    [[nodiscard]] std::int64_t FrameAfter(double seconds) const;

private:
    friend class World;

    // Tolerance for frame boundaries, far below a frame and far above double round-off.
    static constexpr double Epsilon = 1e-7;
    // Tolerance of a wait, in frames: waits are mostly given as floats, and 0.2f is a little
    // more than 0.2, which must still be 12 frames and not 13.
    static constexpr double WaitToleranceFrames = 1e-3;

    std::int64_t frame_ = 0;
    float fixedDeltaTime_ = 0.02f;
    double fixedTime_ = 0.0;
    bool inFixedStep_ = false;
    // Not owned: the process's steady clock, or one a test or tool keeps alive.
    RealClock* realClock_;
    // The real clock's reading at start-up, in its own seconds.
    double startup_;
};

// How the presentation should pace frames; the window backend honours it, headless ignores it.
struct FramePolicy {
    // Frames per second to aim for; -1 lets the platform decide.
    int targetFrameRate = -1;
    // 0 = no vertical sync, 1 = wait for every vertical blank.
    int vSyncCount = 1;
    // Frames the driver may queue ahead of the display.
    int maxQueuedFrames = 2;
    // Components that hold frames back in real time (sleeping, busy-waiting) do so only while
    // this is set; headless runs and tests clear it to run at full speed.
    bool realTimePacing = true;
};

} // namespace sky::platform
