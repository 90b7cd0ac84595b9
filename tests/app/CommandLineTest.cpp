// The command line read in-process: what the game does with an option it cannot use.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"

namespace sky::app {
namespace {

struct Parsed {
    int status;
    std::string err;
    CommandLine line;
};

Parsed Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "skythrow");
    Parsed parsed;
    std::ostringstream err;
    parsed.status = ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(), parsed.line, err);
    parsed.err = err.str();
    return parsed;
}

TEST(CommandLine, WhatItTurnsDownIsSaidOnOneLineWithControlBytesWrittenOut) {
    const struct {
        std::vector<const char*> arguments;
        const char* said;
    } rows[] = {
        {{"--va\n\nlidate"}, "skythrow: unknown option '--va\\n\\nlidate' (try --help)\n"},
        {{"--headless", "\x1b[2J"}, "skythrow: unknown option '\\x1B[2J' (try --help)\n"},
        {{"--headless", "--levels"}, "skythrow: --levels needs a value: N (try --help)\n"},
        {{"--pointer", "3;4"}, "skythrow: --pointer wants X,Y in whole pixels (try --help)\n"},
        {{"--verbose"}, "skythrow: --verbose only goes with --headless (try --help)\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.said);
        const Parsed parsed = Parse(row.arguments);
        EXPECT_EQ(parsed.status, 2);
        EXPECT_EQ(parsed.err, row.said);
    }
}

TEST(CommandLine, EachOptionLandsInTheRunItBelongsTo) {
    const Parsed headless =
        Parse({"--seed", "9", "--levels", "4", "--trace", "t.jsonl", "--headless", "--verbose"});
    ASSERT_EQ(headless.status, 0) << headless.err;
    EXPECT_EQ(headless.line.mode, Mode::Headless);
    EXPECT_EQ(headless.line.headless.seed, 9u);
    EXPECT_EQ(headless.line.headless.levels, 4);
    EXPECT_EQ(headless.line.headless.traceFile, "t.jsonl");
    EXPECT_TRUE(headless.line.verbose);

    const Parsed shot = Parse(
        {"--screenshot", "s.png", "--frames", "60", "--press", "2", "--press", "30", "--pointer", "10,20"});
    ASSERT_EQ(shot.status, 0) << shot.err;
    EXPECT_EQ(shot.line.mode, Mode::Window);
    EXPECT_EQ(shot.line.run.frames, 60);
    EXPECT_EQ(shot.line.run.pressFrames, (std::vector<std::int64_t>{2, 30}));
    ASSERT_TRUE(shot.line.run.pointer.has_value());
    EXPECT_EQ(shot.line.run.pointer->y, 20.0f);

    const Parsed validate = Parse({"--validate", "a.json", "--content", "c", "b.json"});
    ASSERT_EQ(validate.status, 0) << validate.err;
    EXPECT_EQ(validate.line.files.size(), 2u);
    EXPECT_EQ(validate.line.contentRoot, "c");
}

} // namespace
} // namespace sky::app
