// BalanceRun: the balancing report behind `skythrow --balance`. Plays N seeds (1 to N) of the scene
// headless, each until it has won M levels (a lost level is played again, as the death screen's
// restart does), in J worker processes at once, and reports the levels (BalanceReport). Each
// seed's course is the one `skythrow --headless --seed S` plays, so the report does not depend
// on J or on the order the seeds finish in. Depends on the headless run and POSIX fork and pipes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "runner/BalanceReport.h"
#include "runner/PlayerBot.h"

namespace sky::runner {

struct BalanceOptions {
    // The content folder and the scene as a content path, as for a headless run.
    std::filesystem::path contentRoot;
    std::string scene;
    // Seeds `firstSeed` to `firstSeed + seeds - 1` are played. Usually 1 and 100.
    int seeds = 100;
    int firstSeed = 1;
    // Levels each seed plays to the win. Usually 30.
    int levels = 30;
    // Worker processes at once, each playing one seed; 0: one per core the machine has.
    int jobs = 0;
    PlayerBotSettings bot;
    // The table's rows are also written here as CSV, and the chart as SVG; empty: not written.
    std::filesystem::path csvFile;
    std::filesystem::path svgFile;
    // Every seed's level reports appended here (see HeadlessRunOptions::analyticsFile); the
    // workers share the file, each line written whole. Empty: none.
    std::filesystem::path analyticsFile;
};

// A level is given up on after this many lost attempts in a row: a level nobody wins would
// otherwise keep its seed playing for ever. The seed's later levels are then left unplayed.
inline constexpr int BALANCE_ATTEMPTS_PER_LEVEL = 10;

// One seed's course, played in this process: the results up to its `levels`-th win. Empty, with
// a line on `err`, when the run could not start or failed on the way.
[[nodiscard]] std::optional<SeedCourse> PlaySeed(const BalanceOptions& options, std::uint64_t seed,
                                                 std::ostream& err);

// The whole report: the table to `out`, progress ("seeds done K of N") and problems to `err`,
// the CSV and SVG files when asked. 0 when every seed was played and every file written, 1
// otherwise (a file that cannot be written is found before any seed is played).
[[nodiscard]] int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err);

} // namespace sky::runner
