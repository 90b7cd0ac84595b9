// Time-to-text: a time in seconds as minutes and seconds, the way the countdown shows it
// ("01:15"). The text lives in a small fixed buffer, so a timer can format every frame without
// touching the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sky::platform {

class TimeText {
public:
    // Room for the longest text ("99999:59") and its terminator.
    static constexpr std::size_t Capacity = 12;
    // Times are shown up to 99999 minutes and 59 seconds; longer ones show that.
    static constexpr double MaxSeconds = 99999.0 * 60.0 + 59.0;

    [[nodiscard]] std::string_view View() const { return {chars_, size_}; }
    [[nodiscard]] const char* CStr() const { return chars_; }
    [[nodiscard]] std::string ToString() const { return std::string(View()); }
    friend bool operator==(const TimeText& text, std::string_view other) { return text.View() == other; }

private:
    friend TimeText FormatTime(double seconds);

    char chars_[Capacity] = {};
    std::uint8_t size_ = 0;
};

// Minutes are the whole part of seconds / 60 and seconds the remainder rounded to the nearest
// whole, halves away from zero; each has at least two digits. 0 gives "00:00", 75.2 "01:15".
// NOTE: the rounding lets the seconds read 60: 59.6 gives "00:60", as the countdown has always
// shown it.
// Negative times (a countdown overshoots zero by part of a frame) and NaN read "00:00"; times
// past MaxSeconds, infinity included, read "99999:59".
[[nodiscard]] TimeText FormatTime(double seconds);

} // namespace sky::platform
