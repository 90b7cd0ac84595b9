// ReportFigures: what the balancing report and the statistics report both compute and print, so
// that their percentiles follow one rule and their tables can be read side by side.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sky::runner {

// The value at `share` of `values` by nearest rank (0.5: the median), none for no values. Sorts
// `values` in place: callers ask for several shares of one list.
template <typename T> std::optional<T> NearestRank(std::vector<T>& values, double share) {
    if (values.empty()) {
        return std::nullopt;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// One printf-style line of a report (rows are far shorter than the buffer).
std::string FormatLine(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

} // namespace sky::runner
