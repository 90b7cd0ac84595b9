// The command line read in-process: what the game does with an option it cannot use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace sky::app {
namespace {

// What one parse left behind: the returned status, the text written to the error stream and the
// filled-in command line. The status has no initial value and is meaningful only once Parse has
// assigned it.
struct Parsed {
    int status;
    std::string err;
    CommandLine line;
};

// Runs the parser on the arguments as main would receive them, but catches its messages in a
// string. The vector is taken by value, so putting the program name in front leaves the caller's
// row as it was. Only the pointers are copied; the tests pass string literals, which outlive the
// call.
Parsed Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "skythrow");
    Parsed parsed;
    std::ostringstream err;
    // The array ends at the last argument, without the null pointer that follows main's argv, so
    // the parser has to stop by the count: {"--stats"} arrives as two entries.
    parsed.status = ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), parsed.line, err);
    parsed.err = err.str();
    return parsed;
}

// Each row is a command line that must be refused and the exact text it must produce. The rows
// cover unknown options, a missing value, values that are malformed or out of range, and options
// that do not fit the chosen mode. In the first two, a line break or escape byte in the argument
// has to come out as visible characters such as \n or \x1B, so that the message stays on one line.
TEST(CommandLine, WhatItTurnsDownIsSaidOnOneLineWithControlBytesWrittenOut) {
    const struct {
        std::vector<const char*> arguments;
        const char* said;
    } rows[] = {
        {{"--va\n\nlidate"}, "skythrow: unknown option '--va\\n\\nlidate' (try --help)\n"},
        {{"--headless", "\x1b[2J"}, "skythrow: unknown option '\\x1B[2J' (try --help)\n"},
        {{"--headless", "--levels"}, "skythrow: --levels needs a value: N (try --help)\n"},
        {{"--pointer", "3;4"}, "skythrow: --pointer wants X,Y in whole pixels (try --help)\n"},
        {{"--verbose"}, "skythrow: --verbose only goes with --headless or --balance (try --help)\n"},
        {{"--balance", "--jobs", "0"}, "skythrow: --jobs wants a whole number of at least 1 (try --help)\n"},
        {{"--balance", "--trace", "t.jsonl"},
         "skythrow: --trace only goes with a window or --screenshot or --headless (try --help)\n"},
        {{"--headless", "--bot-reaction", "0.9,0.1"},
         "skythrow: --bot-reaction wants seconds from 0 to 60, or the shortest and the longest as MIN,MAX "
         "(try --help)\n"},
        {{"--balance", "--bot-error", "-2"},
         "skythrow: --bot-error wants a whole number of frames, at least 0 (try --help)\n"},
        {{"--record", "s.jsonl", "--headless"},
         "skythrow: --record only goes with a window or --screenshot (try --help)\n"},
        {{"--replay", "s.jsonl", "--headless", "--seed", "3"},
         "skythrow: --seed does not go with --replay (try --help)\n"},
        {{"--record", "s.jsonl", "--profile"},
         "skythrow: --profile only goes with --headless or --replay (try --help)\n"},
        {{"--replay", "s.jsonl", "--balance"},
         "skythrow: --replay only goes with a window or --screenshot or --headless (try --help)\n"},
        {{"--stats"}, "skythrow: --stats needs at least one analytics file (try --help)\n"},
        {{"--stats", "a.jsonl", "--seed", "2"},
         "skythrow: --seed only goes with a window or --screenshot or --headless (try --help)\n"},
        {{"--headless", "--csv", "rows.csv"},
         "skythrow: --csv only goes with --balance or --stats (try --help)\n"},
        {{"--stats", "a.jsonl", "--analytics", "b.jsonl"},
         "skythrow: --analytics only goes with a window or --screenshot or --headless or --balance (try "
         "--help)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.said);
        const Parsed parsed = Parse(row.arguments);
        // Refusal is status 2, while the command lines accepted in the tests below give 0. The
        // whole error text is compared, so a second message or a missing line end fails too.
        EXPECT_EQ(parsed.status, 2);
        EXPECT_EQ(parsed.err, row.said);
    }
}

// Goes through the modes and checks that a value reaches the settings of the mode it was given
// for. The same option can have different homes: --levels fills headless.levels or balance.levels,
// and --trace fills headless.traceFile or windowTrace.
TEST(CommandLine, EachOptionLandsInTheRunItBelongsTo) {
    // The mode option comes after --seed, --levels and --trace, so their values must find the
    // headless settings even though the mode is not yet known when they are read.
    const Parsed headless =
        Parse({"--seed", "9", "--levels", "4", "--trace", "t.jsonl", "--headless", "--verbose"});
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.line.mode, Mode::Headless);
    EXPECT_EQ(headless.line.headless.seed, 9u);
    EXPECT_EQ(headless.line.headless.levels, 4);
    EXPECT_EQ(headless.line.headless.traceFile, "t.jsonl");
    EXPECT_TRUE(headless.line.verbose);

    // A screenshot is a window run, not a mode of its own. A repeated --press adds to the list
    // instead of replacing the earlier value, so 2 and 30 both remain, in the order given.
    const Parsed shot = Parse(
        {"--screenshot", "s.png", "--frames", "60", "--press", "2", "--press", "30", "--pointer", "10,20"});
    ASSERT_EQ(shot.status, 0) << shot.err;
    EXPECT_EQ(shot.line.mode, Mode::Window);
    EXPECT_EQ(shot.line.run.frames, 60);
    EXPECT_EQ(shot.line.run.pressFrames, (std::vector<std::int64_t>{2, 30}));
    // Stops the test when no pointer was stored, because the next line dereferences the optional.
    ASSERT_TRUE(shot.line.run.pointer.has_value());
    EXPECT_EQ(shot.line.run.pointer->y, 20.0f);

    // A single --bot-reaction value sets both ends of the range, so 0.5 gives a shortest and a
    // longest pause of 0.5; that number is exact in binary, which allows the plain float
    // comparison. An error of 0 is the lowest one allowed.
    const Parsed balance =
        Parse({"--balance", "--seeds", "7", "--first-seed", "101", "--levels", "5", "--jobs", "2", "--csv",
               "b.csv", "--svg", "b.svg", "--bot-error", "0", "--bot-reaction", "0.5", "--bot-targets"});
    ASSERT_EQ(balance.status, 0) << balance.err;
    EXPECT_EQ(balance.line.mode, Mode::Balance);
    EXPECT_EQ(balance.line.balance.seeds, 7);
    EXPECT_EQ(balance.line.balance.levels, 5);
    EXPECT_EQ(balance.line.balance.jobs, 2);
    EXPECT_EQ(balance.line.balance.csvFile, "b.csv");
    EXPECT_EQ(balance.line.balance.svgFile, "b.svg");
    EXPECT_EQ(balance.line.balance.bot.holdErrorFrames, 0);
    EXPECT_EQ(balance.line.balance.bot.pauseMinSeconds, 0.5f);
    EXPECT_EQ(balance.line.balance.bot.pauseMaxSeconds, 0.5f);
    EXPECT_EQ(balance.line.balance.firstSeed, 101);
    EXPECT_TRUE(balance.line.balance.bot.aimAtTargets);

    // With no mode named, recording runs in a window, so the seed and trace land in the window's
    // fields.
    const Parsed record = Parse({"--record", "s.jsonl", "--seed", "4", "--trace", "w.jsonl"});
    ASSERT_EQ(record.status, 0) << record.err;
    EXPECT_EQ(record.line.mode, Mode::Window);
    EXPECT_EQ(record.line.recordFile, "s.jsonl");
    EXPECT_EQ(record.line.run.seed, 4u);
    EXPECT_EQ(record.line.windowTrace, "w.jsonl");

    const Parsed replay = Parse({"--replay", "s.jsonl", "--headless", "--trace", "h.jsonl"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.line.mode, Mode::Headless);
    EXPECT_EQ(replay.line.replayFile, "s.jsonl");
    EXPECT_EQ(replay.line.headless.traceFile, "h.jsonl");
    const Parsed profiled = Parse({"--replay", "s.jsonl", "--headless", "--profile"});
    ASSERT_EQ(profiled.status, 0) << profiled.err;
    EXPECT_TRUE(profiled.line.headless.profile);
    // Without --headless a replay runs in a window, yet the profile flag is still kept in the
    // headless settings, so code for either mode has to look for it there.
    const Parsed windowProfiled = Parse({"--replay", "s.jsonl", "--profile"});
    ASSERT_EQ(windowProfiled.status, 0) << windowProfiled.err;
    EXPECT_EQ(windowProfiled.line.mode, Mode::Window);
    EXPECT_TRUE(windowProfiled.line.headless.profile);

    // Files may stand on both sides of another option: a.json and b.json are collected, while c is
    // taken as the value of --content and not as a third file.
    const Parsed validate = Parse({"--validate", "a.json", "--content", "c", "b.json"});
    ASSERT_EQ(validate.status, 0) << validate.err;
    EXPECT_EQ(validate.line.files.size(), 2u);
    EXPECT_EQ(validate.line.contentRoot, "c");
}

// Checks where reports go when --analytics is absent. A plain or recorded window session falls
// back to analytics.jsonl in the data directory; screenshots, scripted presses, replays and
// headless runs get an empty path. A path given by option wins in each row that has one.
TEST(CommandLine, OnlyAWindowPlayedByHandKeepsItsReportsInTheDataDirectoryUnlessToldWhere) {
    const char* previous = std::getenv("SKYTHROW_DATA_DIR");
    // Copied before setenv, which may overwrite or free the text that getenv's pointer refers to.
    const std::string kept = previous ? previous : "";
    ::setenv("SKYTHROW_DATA_DIR", "/tmp/skythrow-player", 1);
    // A row names a path for both modes, but only the one for the mode its arguments select is
    // compared.
    const struct {
        std::vector<const char*> arguments;
        std::filesystem::path window;
        std::filesystem::path headless;
    } rows[] = {
        {{}, "/tmp/skythrow-player/analytics.jsonl", ""},
        {{"--record", "s.jsonl"}, "/tmp/skythrow-player/analytics.jsonl", ""},
        {{"--analytics", "mine.jsonl"}, "mine.jsonl", "mine.jsonl"},
        {{"--screenshot", "a.png"}, "", ""},
        {{"--press", "5", "--release", "9"}, "", ""},
        {{"--replay", "s.jsonl"}, "", ""},
        {{"--screenshot", "a.png", "--analytics", "shot.jsonl"}, "shot.jsonl", "shot.jsonl"},
        {{"--headless"}, "", ""},
        {{"--headless", "--analytics", "bot.jsonl"}, "bot.jsonl", "bot.jsonl"},
    };
    for (const auto& row : rows) {
        // The first argument labels a failure; the row without arguments needs its own label,
        // since indexing an empty vector is undefined.
        SCOPED_TRACE(row.arguments.empty() ? "no options" : row.arguments[0]);
        const Parsed parsed = Parse(row.arguments);
        ASSERT_EQ(parsed.status, 0) << parsed.err;
        const CommandLine& line = parsed.line;
        EXPECT_EQ(line.mode == Mode::Headless ? line.headless.analyticsFile : line.run.analyticsPath,
                  line.mode == Mode::Headless ? row.headless : row.window);
        // The settings key that switches reports on or off is filled in for both kinds of run,
        // whichever mode was chosen.
        EXPECT_EQ(line.run.analyticsSwitchKey, "ShareStats");
        EXPECT_EQ(line.headless.analyticsSwitchKey, "ShareStats");
    }
    // Tests the pointer and not the copy, because an empty copy can mean either an unset variable
    // or one set to nothing, and only the former should be unset again.
    if (previous) {
        ::setenv("SKYTHROW_DATA_DIR", kept.c_str(), 1);
    } else {
        ::unsetenv("SKYTHROW_DATA_DIR");
    }

    const Parsed balance = Parse({"--balance", "--analytics", "seeds.jsonl"});
    ASSERT_EQ(balance.status, 0) << balance.err;
    EXPECT_EQ(balance.line.balance.analyticsFile, "seeds.jsonl");

    // --stats takes file names until the next option, so --csv ends the list and both files keep
    // their order.
    const Parsed stats = Parse({"--stats", "a.jsonl", "b.jsonl", "--csv", "rows.csv"});
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.line.mode, Mode::Stats);
    EXPECT_EQ(stats.line.stats.files, (std::vector<std::filesystem::path>{"a.jsonl", "b.jsonl"}));
    EXPECT_EQ(stats.line.stats.csvFile, "rows.csv");
}

} // namespace
} // namespace sky::app
