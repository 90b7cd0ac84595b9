/*
 * Turns seconds into minutes-and-seconds text by clamping the time, splitting it in two and
 * writing both parts into the returned object's own buffer.
 */
#include "platform/services/TimeText.h"

#include <charconv>
#include <cmath>

namespace sky::platform {

namespace {

// At least two digits, so 5 reads "05" and 123 "123".
char* WriteTwoDigitsAtLeast(char* out, char* end, std::int64_t value) {
    if (value < 10) {
        *out++ = '0';
    }
    return std::to_chars(out, end, value).ptr;
}

} // namespace

TimeText FormatTime(double seconds) {
    double time = seconds;
    // NaN fails both comparisons, so it needs its own test; the clamp keeps the integer casts
    // below in range.
    if (std::isnan(time) || time < 0.0) {
        time = 0.0;
    } else if (time > TimeText::MaxSeconds) {
        time = TimeText::MaxSeconds;
    }
    const auto minutes = static_cast<std::int64_t>(std::floor(time / 60.0));
    const auto wholeSeconds = static_cast<std::int64_t>(std::round(std::fmod(time, 60.0)));

    TimeText text;
    char* const begin = text.chars_;
    // Holds back the last byte for the terminator.
    char* const end = text.chars_ + TimeText::Capacity - 1;
    char* out = WriteTwoDigitsAtLeast(begin, end, minutes);
    *out++ = ':';
    out = WriteTwoDigitsAtLeast(out, end, wholeSeconds);
    *out = '\0';
    text.size_ = static_cast<std::uint8_t>(out - begin);
    return text;
}

} // namespace sky::platform
