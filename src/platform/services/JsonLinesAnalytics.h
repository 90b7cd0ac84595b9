// The default analytics sink: appends one JSON object per report, one per line, to a file in the
// data directory, so a level's course can be read back (or shipped) later. Depends on
// nlohmann-json, POSIX file calls and the Log.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/services/AnalyticsSink.h"

namespace sky::platform {

// Lines look like
//     {"event":"LevelStart","level":3,"time":"2025-06-01T12:00:00Z"}
//     {"event":"LevelFinish","score":12.5,"time":"2025-06-01T12:03:10Z","won":true}
// with the wall-clock time in UTC. Each report is written with a single append (missing folders
// created first), so a crash loses at most the line being written and never mangles earlier ones.
//
// A report that cannot be written is kept in memory and written before the next one; one error
// line says so, and the next success clears the way for another such line. At most
// MaxPendingReports wait; past that the oldest are dropped (and counted in the error line).
class JsonLinesAnalytics final : public AnalyticsSink {
public:
    static constexpr std::size_t MaxPendingReports = 1000;

    explicit JsonLinesAnalytics(std::filesystem::path path);

    // analytics.jsonl in the data directory (see settings/DataDirectory.h).
    [[nodiscard]] static std::filesystem::path DefaultPath();

    void LevelStart(int level) override;
    void LevelFinish(bool won, float score) override;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // Reports still waiting for a successful write.
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }

private:
    void Append(std::string line);

    std::filesystem::path path_;
    std::vector<std::string> pending_;
    std::size_t dropped_ = 0;
    bool failureReported_ = false;
};

} // namespace sky::platform
