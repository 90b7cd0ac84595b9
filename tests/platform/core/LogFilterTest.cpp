// The log filter: only lines at or above its level reach the sink beneath it, and that sink is
// current again once the filter goes.
#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace sky::platform {
namespace {

TEST(LogFilter, PassesWarningsAndErrorsOnAndPutsTheSinkBackWhenItGoes) {
    LogCapture beneath;
    {
        const LogFilter filter(LogLevel::Warning);
        Log::Info("dropped");
        Log::Warning("kept warning");
        Log::Error("kept error");
    }
    Log::Info("after");
    ASSERT_EQ(beneath.Lines().size(), 3u);
    EXPECT_EQ(beneath.Lines()[0].text, "kept warning");
    EXPECT_EQ(beneath.Lines()[1].text, "kept error");
    EXPECT_EQ(beneath.Lines()[2].level, LogLevel::Info) << "the filter is gone";
}

} // namespace
} // namespace sky::platform
