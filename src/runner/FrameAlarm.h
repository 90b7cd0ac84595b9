// FrameAlarm: the last line of defence of a headless run against a frame that never ends. While
// armed, a real-time timer ends the whole process with status 1 and one line on stderr once the
// frame's allowance has run out. POSIX interval timer and SIGALRM; one alarm per process.
#pragma once

namespace sky::runner {

class FrameAlarm {
public:
    // `seconds` of real time per frame, more than 0. Installs the signal handler.
    explicit FrameAlarm(double seconds);
    // Disarms and puts the previous handler back.
    ~FrameAlarm();
    FrameAlarm(const FrameAlarm&) = delete;
    FrameAlarm& operator=(const FrameAlarm&) = delete;

    // Starts the allowance for the frame about to run; `frame` is its number, for the line.
    void Arm(long long frame);
    void Disarm();

private:
    long long microseconds_;
};

} // namespace sky::runner
