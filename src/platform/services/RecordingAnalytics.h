// An analytics sink that keeps every report in order, for tests and tools to read back.
#pragma once

#include <string>
#include <vector>

#include "platform/services/AnalyticsSink.h"

namespace sky::platform {

struct AnalyticsReport {
    enum class Kind { LevelStart, LevelFinish };

    Kind kind = Kind::LevelStart;
    // LevelStart only.
    int level = 0;
    // LevelFinish only.
    bool won = false;
    float score = 0.0f;

    friend bool operator==(const AnalyticsReport&, const AnalyticsReport&) = default;
};

// "LevelStart 3", "LevelFinish won 12": readable in test failure messages.
[[nodiscard]] std::string ToString(const AnalyticsReport& report);

class RecordingAnalytics final : public AnalyticsSink {
public:
    void LevelStart(int level) override;
    void LevelFinish(bool won, float score) override;

    [[nodiscard]] const std::vector<AnalyticsReport>& Reports() const { return reports_; }
    // Every report through ToString, in order.
    [[nodiscard]] std::vector<std::string> Lines() const;
    void Clear() { reports_.clear(); }

private:
    std::vector<AnalyticsReport> reports_;
};

} // namespace sky::platform
