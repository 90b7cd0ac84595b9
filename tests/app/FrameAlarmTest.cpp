// The frame alarm in a child process, since it ends the process it fires in.
#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "runner/FrameAlarm.h"

namespace sky::runner {
namespace {

TEST(FrameAlarm, AFrameThatNeverEndsEndsTheProcessWithStatusOneAndOneLine) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        FrameAlarm alarm(0.05);
        // A frame that ends in time is let go.
        alarm.Arm(6);
        alarm.Disarm();
        alarm.Arm(7);
        // Hangs: only the alarm can end it.
        for (;;) {
            ::pause();
        }
    }
    ::close(pipeEnds[1]);
    std::string said;
    char buffer[256];
    for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(said, "skythrow: frame 7 ran for more than 0.05 s of real time: the run is cut off\n");
}

} // namespace
} // namespace sky::runner
