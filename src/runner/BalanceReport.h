// BalanceReport: what a level designer reads off many seeds of headless play, one row per level
// as the player meets it (the first row is the first level played, a row's attempts are every
// play of it until it is won). Built from each seed's level results; printed as a table, as CSV
// rows and as an SVG chart of win rate and median length. Depends on the referee's results only.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "runner/LevelReferee.h"
#include "runner/PlayerBot.h"

namespace sky::runner {

// One seed's course: its level results in the order they were decided.
struct SeedCourse {
    std::uint64_t seed = 0;
    std::vector<LevelResult> results;
};

struct BalanceRow {
    // 1 for the first level played.
    int level = 0;
    // Seeds that played this level at least once.
    int seeds = 0;
    int attempts = 0;
    int wins = 0;
    // Seeds that won it at their first attempt.
    int firstTryWins = 0;
    // Over every attempt, in seconds of game time: median and 90th percentile (nearest rank).
    double medianSeconds = 0.0;
    double p90Seconds = 0.0;
    int lostToOpponents = 0;
    int lostToMisses = 0;
    // Ran out of time, or ended by something else than an opponent or misses.
    int lostOtherwise = 0;
    int medianScore = 0;
    // Coins counted over every attempt.
    int coins = 0;

    [[nodiscard]] double WinPercent() const;
    [[nodiscard]] double FirstTryPercent() const;
};

// What the report says it was made with.
struct BalanceSetup {
    std::string scene;
    int seeds = 0;
    int levels = 0;
    PlayerBotSettings bot;
    // The first of the `seeds` seeds played, one after another.
    int firstSeed = 1;
};

class BalanceReport {
public:
    // `courses` in any order: rows are summed over seeds in seed order, so the report does not
    // depend on which seed finished first. Results past the `levels`-th win are left out.
    BalanceReport(BalanceSetup setup, std::vector<SeedCourse> courses);

    [[nodiscard]] const std::vector<BalanceRow>& Rows() const { return rows_; }
    [[nodiscard]] const BalanceSetup& Setup() const { return setup_; }

    // The setup line, a header and a row per level, in fixed-width columns.
    void WriteTable(std::ostream& out) const;
    // A header line and a row per level, comma-separated, the same figures as the table.
    void WriteCsv(std::ostream& out) const;
    // A chart of win rate (left axis, 0–100 %) and median length (right axis, seconds) by level.
    void WriteSvg(std::ostream& out) const;

private:
    BalanceSetup setup_;
    std::vector<BalanceRow> rows_;
};

} // namespace sky::runner
