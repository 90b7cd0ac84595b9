// StatsReport: how players did, level by level, read back from analytics files (the JSON lines
// JsonLinesAnalytics writes, from any number of players or runs): per level index the starts,
// finishes, wins, win rate, median and 90th-percentile time from start to finish and the median
// score. A line it cannot use is counted and named by file and line, never fatal. Behind
// `skythrow --stats`. Depends on nlohmann-json only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace sky::runner {

struct StatsRow {
    // The game's level index, counted from 0.
    int level = 0;
    int starts = 0;
    int finishes = 0;
    int wins = 0;
    // Over the finishes that carry their time, in seconds: median and 90th percentile (nearest
    // rank); empty when none does.
    std::optional<double> medianSeconds;
    std::optional<double> p90Seconds;
    // Over the finishes that carry a score.
    std::optional<double> medianScore;

    // Wins per start, in percent: a start that never finished (a loss the game does not
    // report, a quit) counts as not won.
    [[nodiscard]] double WinPercent() const;
};

// A line that was left out: its file as given, its number (1 is the first) and why.
struct DamagedLine {
    std::string file;
    std::size_t line = 0;
    std::string why;
};

class StatsReport {
public:
    // Reads every line of one file; `name` is how damaged lines name it.
    void Read(std::istream& in, const std::string& name);

    void AddStart(int level);
    // `seconds`: from the level's start to this finish, when known.
    void AddFinish(int level, bool won, std::optional<double> score, std::optional<double> seconds);

    // One row per level index that has a report, in index order.
    [[nodiscard]] std::vector<StatsRow> Rows() const;
    [[nodiscard]] const std::vector<DamagedLine>& Damaged() const { return damaged_; }
    // Reports read, damaged lines not counted.
    [[nodiscard]] std::size_t Reports() const { return reports_; }
    // Finishes that name no level (written by a run that reported no start before them).
    [[nodiscard]] int UnplacedFinishes() const { return unplacedFinishes_; }

    // A header and a row per level in fixed-width columns; "-" where a figure has no values.
    void WriteTable(std::ostream& out) const;
    // A header line and a row per level, comma-separated, the same figures; empty cells where the
    // table says "-".
    void WriteCsv(std::ostream& out) const;
    // How many lines were left out, and each of them as FILE:LINE: why.
    void WriteDamaged(std::ostream& out) const;

private:
    struct Level {
        int starts = 0;
        int finishes = 0;
        int wins = 0;
        std::vector<double> seconds;
        std::vector<double> scores;
    };

    // Why `text` is not a report this reader can use; empty when it was used.
    std::string Use(const std::string& text);

    std::map<int, Level> levels_;
    std::vector<DamagedLine> damaged_;
    std::size_t reports_ = 0;
    int unplacedFinishes_ = 0;
};

struct StatsOptions {
    std::vector<std::filesystem::path> files;
    // The rows are also written here as CSV; empty: not written.
    std::filesystem::path csvFile;
};

// Reads the files and prints what was read, the table and the damaged lines to `out`. 0 when
// every file could be read (damaged lines or not), 1 when one could not be opened or the CSV
// file not written (said on `err`; the table is printed all the same).
[[nodiscard]] int RunStats(const StatsOptions& options, std::ostream& out, std::ostream& err);

} // namespace sky::runner
