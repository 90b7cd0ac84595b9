// RealClock: where real (wall-clock) time comes from and how the main thread waits on it. The
// world's Time reads one: the process's steady clock unless given another (a scripted clock in
// tests of real-time pacing, so they measure the pacing and not the machine's load).
#pragma once

namespace sky::platform {

class RealClock {
public:
    virtual ~RealClock() = default;

    // Seconds since a fixed moment of the clock's choosing; never goes back. Not const: a
    // scripted clock moves on a little at every read, as real time does.
    [[nodiscard]] virtual double Now() = 0;
    // Holds the calling thread for at least this many seconds of this clock's time (the system
    // may oversleep by a millisecond or more). Nothing happens for zero or less.
    virtual void Sleep(double seconds) = 0;

    // std::chrono::steady_clock and std::this_thread::sleep_for; one for the whole process.
    [[nodiscard]] static RealClock& Steady();
};

} // namespace sky::platform
