// The timer and its handler. The handler may only make async-signal-safe calls, so the line is
// written into a static buffer when the alarm is armed and the handler only writes and exits.
#include "runner/FrameAlarm.h"

#include <algorithm>
#include <cassert>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/time.h>
#include <unistd.h>

namespace sky::runner {

namespace {

char alarmLine[160];
volatile std::sig_atomic_t alarmLineLength = 0;
struct sigaction previousAction {};

extern "C" void OnFrameAlarm(int) {
    // NOTE: the trace and the settings are not flushed: the frame that hung may be halfway
    // through changing them, and a half-written line is worse than a missing one.
    const ssize_t ignored = ::write(STDERR_FILENO, alarmLine, static_cast<std::size_t>(alarmLineLength));
    (void)ignored;
    ::_exit(1);
}

void SetTimer(long long microseconds) {
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(microseconds / 1'000'000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(microseconds % 1'000'000);
    ::setitimer(ITIMER_REAL, &timer, nullptr);
}

} // namespace

FrameAlarm::FrameAlarm(double seconds) : microseconds_(static_cast<long long>(seconds * 1e6)) {
    assert(seconds > 0);
    microseconds_ = microseconds_ > 0 ? microseconds_ : 1;
    struct sigaction action {};
    action.sa_handler = OnFrameAlarm;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, &previousAction);
}

FrameAlarm::~FrameAlarm() {
    Disarm();
    ::sigaction(SIGALRM, &previousAction, nullptr);
}

void FrameAlarm::Arm(long long frame) {
    const int length =
        std::snprintf(alarmLine, sizeof alarmLine,
                      "skythrow: frame %lld ran for more than %g s of real time: the run is cut off\n", frame,
                      static_cast<double>(microseconds_) / 1e6);
    alarmLineLength = length > 0 ? std::min<int>(length, sizeof alarmLine - 1) : 0;
    SetTimer(microseconds_);
}

void FrameAlarm::Disarm() {
    SetTimer(0);
}

} // namespace sky::runner
