// Time-to-text as the countdown shows it: minutes and rounded seconds, two digits each at least.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/services/TimeText.h"

namespace sky::platform {
namespace {

TEST(TimeText, MinutesAndRoundedSecondsForEveryKindOfInput) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double seconds;
        const char* expected;
    };
    const Row rows[] = {
        {0.0, "00:00"},
        {75.2, "01:15"},
        {90.0, "01:30"},
        {65.0, "01:05"},
        {10.0, "00:10"},
        // Rounded to the nearest second, halves away from zero.
        {9.99, "00:10"},
        {0.49, "00:00"},
        {0.5, "00:01"},
        {61.99, "01:02"},
        // The seconds may round up to 60 while the minutes stay: the countdown shows exactly this.
        {59.6, "00:60"},
        {59.4, "00:59"},
        {119.5, "01:60"},
        {120.0, "02:00"},
        // A float countdown value, as the timer holds it.
        {static_cast<double>(10.0f - 1.0f / 60.0f), "00:10"},
        // Minutes grow past two digits; past the cap everything reads the cap.
        {3599.4, "59:59"},
        {6000.0, "100:00"},
        {TimeText::MaxSeconds, "99999:59"},
        {TimeText::MaxSeconds + 0.7, "99999:59"},
        {1e300, "99999:59"},
        {inf, "99999:59"},
        // Below zero (the last frame of a countdown overshoots) and not-a-number read zero.
        {-0.01, "00:00"},
        {-75.0, "00:00"},
        {-inf, "00:00"},
        {std::nan(""), "00:00"},
    };
    for (const Row& row : rows) {
        const TimeText text = FormatTime(row.seconds);
        EXPECT_EQ(text.View(), row.expected) << "seconds " << row.seconds;
        EXPECT_EQ(std::string(text.CStr()), row.expected) << "terminated, seconds " << row.seconds;
    }
}

} // namespace
} // namespace sky::platform
