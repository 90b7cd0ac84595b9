// The default analytics sink: appends one JSON object per report, one per line, to a file in the
// data directory, so a level's course can be read back (or shipped) later. Depends on
// nlohmann-json, POSIX file calls and the Log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AnalyticsSink.h"

namespace sky::platform {

struct JsonLinesOptions {
    // About 10,000 level reports: the file is moved aside as <stem>.1<ext> once it reaches this
    // size, so a player's folder holds at most twice it. In bytes.
    static constexpr std::uintmax_t DefaultRotateBytes = 1024 * 1024;

    // Seconds of game time since the program started; empty: reports carry no game time.
    std::function<double()> gameSeconds;
    // Whether each report carries the wall-clock time in UTC (a headless run leaves it out, so
    // the same seed writes the same file).
    bool wallClock = true;
    std::uintmax_t rotateBytes = DefaultRotateBytes;
};

// Lines look like
//     {"event":"LevelStart","gameMs":1250,"level":3,"time":"2025-06-01T12:00:00Z"}
//     {"event":"LevelFinish","gameMs":28850,"level":3,"levelMs":27600,"score":12.5,
//      "time":"2025-06-01T12:00:28Z","won":true}
// with the game time in whole milliseconds and the wall-clock time in UTC. A finish names the
// level of the start before it and the game time since that start, so a reader needs no other
// line to place it (lines of several game processes may alternate in one file).
//
// Every append is one write() of whole lines on an O_APPEND descriptor (missing folders created
// first): two processes on one file never interleave parts of lines, and a crash loses at most
// the line being written. A file whose last line was cut off by such a crash gets a line break
// before the next report, so the damage stays on its own line; an advisory lock (flock) on the
// file, held from that look to the end of the append, keeps other writers out in between.
//
// A report that cannot be written is kept in memory and written before the next one; one error
// line says so, and the next success clears the way for another such line. At most
// MaxPendingReports wait; past that the oldest are dropped (and counted in the error line).
class JsonLinesAnalytics final : public AnalyticsSink {
public:
    static constexpr std::size_t MaxPendingReports = 1000;

    explicit JsonLinesAnalytics(std::filesystem::path path, JsonLinesOptions options = {});

    // analytics.jsonl in the data directory (see settings/DataDirectory.h).
    [[nodiscard]] static std::filesystem::path DefaultPath();
    // Where `path` goes when it is rotated: analytics.jsonl -> analytics.1.jsonl.
    [[nodiscard]] static std::filesystem::path RotatedPath(const std::filesystem::path& path);

    void LevelStart(int level) override;
    void LevelFinish(bool won, float score) override;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    // Reports still waiting for a successful write.
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size(); }

private:
    struct Started {
        int level = 0;
        double gameSeconds = 0.0;
    };

    void Append(std::string line);
    // Moves the file aside once the descriptor that just wrote to it finds it past the size.
    void RotateIfFull(int file);

    std::filesystem::path path_;
    JsonLinesOptions options_;
    std::optional<Started> started_;
    std::vector<std::string> pending_;
    std::size_t dropped_ = 0;
    bool failureReported_ = false;
    // A file that cannot be moved aside is said once a run.
    bool rotateFailureReported_ = false;
};

} // namespace sky::platform
