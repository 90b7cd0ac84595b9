/*
 * Stores reports as plain values in arrival order and turns them into text only when asked.
 */
#include "platform/services/RecordingAnalytics.h"

#include <sstream>

namespace sky::platform {

std::string ToString(const AnalyticsReport& report) {
    std::ostringstream text;
    if (report.kind == AnalyticsReport::Kind::LevelStart) {
        text << "LevelStart " << report.level;
    } else {
        // Default stream formatting keeps six significant digits: 12.0f reads "12", 1234567.0f
        // reads "1.23457e+06".
        text << "LevelFinish " << (report.won ? "won " : "lost ") << report.score;
    }
    return text.str();
}

void RecordingAnalytics::LevelStart(int level) {
    AnalyticsReport report;
    report.kind = AnalyticsReport::Kind::LevelStart;
    // won and score keep their defaults, so two starts of the same level compare equal.
    report.level = level;
    reports_.push_back(report);
}

void RecordingAnalytics::LevelFinish(bool won, float score) {
    AnalyticsReport report;
    report.kind = AnalyticsReport::Kind::LevelFinish;
    report.won = won;
    report.score = score;
    reports_.push_back(report);
}

std::vector<std::string> RecordingAnalytics::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(reports_.size());
    for (const AnalyticsReport& report : reports_) {
        lines.push_back(ToString(report));
    }
    return lines;
}

} // namespace sky::platform
