// The log filter: only lines at or above its level reach the sink beneath it, and that sink is
// current again once the filter goes. Lines built from pieces are formatted only when they pass.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/core/Log.h"

namespace sky::platform {
namespace {

// A piece that counts how often it is formatted.
struct Probe {
    mutable int formatted = 0;
};
void AppendPiece(std::string& line, const Probe& probe) {
    ++probe.formatted;
    line += "probe";
}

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

TEST(LogFilter, APiecewiseLineIsFormattedOnlyWhenEverySinkOnTheWayTakesItsLevel) {
    LogCapture beneath;
    const Probe probe;
    {
        const LogFilter warnings(LogLevel::Warning);
        const LogFilter errors(LogLevel::Error); // stacked: the stricter one decides
        EXPECT_FALSE(Log::Enabled(LogLevel::Info));
        EXPECT_FALSE(Log::Enabled(LogLevel::Warning));
        EXPECT_TRUE(Log::Enabled(LogLevel::Error));
        Log::Info("dropped ", probe);
        Log::Warning("dropped ", probe);
        EXPECT_EQ(probe.formatted, 0) << "nothing built for lines nobody writes";
        Log::Error(LogTag{"POOL", "Pool"}, "asks for ", -2, " copies of [", std::string("Bomb"), ']', ' ',
                   std::size_t{3}, ' ', probe);
    }
    EXPECT_EQ(probe.formatted, 1);
    ASSERT_EQ(beneath.Lines().size(), 1u);
    EXPECT_EQ(beneath.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(beneath.Lines()[0].text, "POOL: [Pool] asks for -2 copies of [Bomb] 3 probe");
    EXPECT_TRUE(Log::Enabled(LogLevel::Info)) << "a capture takes everything";
}

} // namespace
} // namespace sky::platform
