// The game's command line: the modes, the options each takes, and reading them into one
// description of the run. Depends on the window and headless run options only.
#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

#include "platform/backend/window/WindowRun.h"
#include "runner/BalanceRun.h"
#include "runner/HeadlessRun.h"
#include "runner/StatsReport.h"

namespace sky::app {

enum class Mode { Window, Validate, Help, Headless, Balance, Stats };

struct CommandLine {
    Mode mode = Mode::Window;
    std::filesystem::path contentRoot;
    // Empty: the default scene.
    std::filesystem::path scene;
    // With --validate or --stats: the files to read.
    std::vector<std::filesystem::path> files;
    platform::WindowRunOptions run;
    sky::runner::HeadlessRunOptions headless;
    sky::runner::BalanceOptions balance;
    // With --stats: its CSV file (the files to read are `files`).
    sky::runner::StatsOptions stats;
    // With --record: the window's session is written here. With --replay: the session played
    // back, in a window or headless.
    std::filesystem::path recordFile;
    std::filesystem::path replayFile;
    // With a window: its trace (a headless run keeps it in `headless`).
    std::filesystem::path windowTrace;
    // --width or --height was given (a replay otherwise opens the window the session had).
    bool windowSizeGiven = false;
    // With --headless: the game's information lines too, not only its warnings and errors.
    bool verbose = false;
};

// Reads the options into `line`. A window that plays for the person at the machine (no script,
// screenshot or replay) appends its level reports to the data directory's analytics file unless
// --analytics names another; every run that writes reports heeds the stored switch
// ShareStatsToggle::SHARE_STATS_KEY.
//
// 0 when they make sense, else 2 after one line on `err` saying
// why (an unknown option, one missing its value, a value it does not take, or one that does not
// go with the chosen mode). Stops at --help, which needs nothing else.
[[nodiscard]] int ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::ostream& err);

} // namespace sky::app
