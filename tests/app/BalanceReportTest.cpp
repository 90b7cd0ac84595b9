// The balancing report on a small case: its figures are those of the headless runs it stands for
// (the per-level lines of `--headless --seed S` and their traces), whatever the number of
// processes that played them, and its chart is a picture a browser opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"

namespace sky::testing {
namespace {

namespace fs = std::filesystem;

constexpr int Seeds = 3;
constexpr int Levels = 3;
// Large enough that the bot loses now and then (to misses, too), so that the loss columns have
// something to count, and small enough that every seed wins its three levels in twelve plays.
constexpr const char* BotError = "16";

struct Attempt {
    bool won = false;
    int score = 0;
    long long frames = 0;
    // An opponent's "LASTHOLE" came before the game over in this attempt.
    bool lostToOpponent = false;
    // The game over came in the frame of a "MissedKnife" (the third miss); this counts first.
    bool lostToMisses = false;
};

// What one row should say, from the attempts the headless lines show for it.
struct Expected {
    int seeds = 0;
    int firstTryWins = 0;
    std::vector<Attempt> attempts;
};

template <typename T> T NearestRank(std::vector<T> values, double share) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

std::string OneDecimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The frame of a trace line, `{"frame": 212, ...}`.
long long FrameOf(const std::string& line) {
    long long frame = -1;
    std::sscanf(line.c_str(), "{\"frame\": %lld", &frame);
    return frame;
}

// The attempts of one seed's headless run, each with whether an opponent finished before the
// level was lost (read from the trace: the level's lines run from one "SectionStart" to the next).
std::vector<Attempt> HeadlessAttempts(int seed, const fs::path& trace) {
    const Outcome run =
        RunGame("", "--headless --seed " + std::to_string(seed) + " --levels 12 --bot-error " + BotError +
                        " --trace " + trace.string());
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Attempt> attempts;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        int level = 0;
        char result[8] = {};
        Attempt attempt;
        if (std::sscanf(line.c_str(), "level %d: %7s score %d frames %lld", &level, result, &attempt.score,
                        &attempt.frames) == 4) {
            attempt.won = std::string(result) == "won";
            attempts.push_back(attempt);
        }
    }
    std::istringstream events(Slurp(trace));
    std::size_t attempt = 0;
    bool opponentFinished = false;
    bool started = false;
    long long missFrame = -1;
    for (std::string line; std::getline(events, line) && attempt < attempts.size();) {
        if (line.find("\"event\": \"SectionStart\"") != std::string::npos) {
            if (started) {
                ++attempt;
            }
            started = true;
            opponentFinished = false;
        } else if (line.find("\"event\": \"LASTHOLE\"") != std::string::npos &&
                   line.find("\"value\": \"Player\"") == std::string::npos) {
            opponentFinished = true;
        } else if (line.find("\"event\": \"MissedKnife\"") != std::string::npos) {
            missFrame = FrameOf(line);
        } else if (line.find("\"event\": \"GameOver\"") != std::string::npos && attempt < attempts.size()) {
            attempts[attempt].lostToMisses = FrameOf(line) == missFrame;
            attempts[attempt].lostToOpponent = !attempts[attempt].lostToMisses && opponentFinished;
        }
    }
    return attempts;
}

// What each of the `Levels` rows should say for seeds `firstSeed` to `firstSeed + seeds - 1`, from their
// headless runs (traces written in `folder`).
std::vector<Expected> ExpectedRows(int firstSeed, int seeds, const fs::path& folder) {
    std::vector<Expected> expected(Levels);
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        const std::vector<Attempt> attempts =
            HeadlessAttempts(seed, folder / ("trace" + std::to_string(seed) + ".jsonl"));
        int row = 0;
        bool first = true;
        for (const Attempt& attempt : attempts) {
            if (row == Levels) {
                break;
            }
            expected[row].seeds += first ? 1 : 0;
            expected[row].firstTryWins += first && attempt.won ? 1 : 0;
            expected[row].attempts.push_back(attempt);
            first = attempt.won;
            row += attempt.won ? 1 : 0;
        }
        EXPECT_EQ(row, Levels) << "seed " << seed << " won fewer than " << Levels
                               << " of its first 12 levels";
    }
    return expected;
}

// Checks the CSV's header and rows against `expected`; returns the losses the rows count.
int ExpectRows(const std::string& csvText, const std::vector<Expected>& expected) {
    std::istringstream csv(csvText);
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "level,seeds,attempts,win_percent,first_try_percent,median_seconds,p90_seconds,"
                    "lost_to_opponents,lost_to_misses,lost_otherwise,median_score,coins");
    int lossesSeen = 0;
    for (int row = 0; row < Levels; ++row) {
        if (!std::getline(csv, line)) {
            ADD_FAILURE() << "row " << row + 1 << " is missing";
            break;
        }
        SCOPED_TRACE(line);
        const Expected& want = expected[static_cast<std::size_t>(row)];
        std::vector<long long> frames;
        std::vector<int> scores;
        int wins = 0;
        int toOpponents = 0;
        int toMisses = 0;
        int wonPoints = 0;
        for (const Attempt& attempt : want.attempts) {
            frames.push_back(attempt.frames);
            scores.push_back(attempt.score);
            wins += attempt.won ? 1 : 0;
            wonPoints += attempt.won ? attempt.score : 0;
            toOpponents += !attempt.won && attempt.lostToOpponent ? 1 : 0;
            toMisses += !attempt.won && attempt.lostToMisses ? 1 : 0;
        }
        const int attempts = static_cast<int>(want.attempts.size());
        if (attempts == 0) {
            ADD_FAILURE() << "no attempt expected for row " << row + 1;
            continue;
        }
        lossesSeen += attempts - wins;
        const std::string wanted = std::to_string(row + 1) + "," + std::to_string(want.seeds) + "," +
                                   std::to_string(attempts) + "," + OneDecimal(100.0 * wins / attempts) +
                                   "," + OneDecimal(100.0 * want.firstTryWins / want.seeds) + "," +
                                   OneDecimal(NearestRank(frames, 0.5) / 60.0) + "," +
                                   OneDecimal(NearestRank(frames, 0.9) / 60.0) + "," +
                                   std::to_string(toOpponents) + "," + std::to_string(toMisses) + "," +
                                   std::to_string(attempts - wins - toOpponents - toMisses) + "," +
                                   std::to_string(NearestRank(scores, 0.5)) + ",";
        EXPECT_EQ(line.substr(0, line.rfind(',') + 1), wanted);
        // The game's scene pays a coin for every point of a won level.
        EXPECT_EQ(line.substr(line.rfind(',') + 1), std::to_string(wonPoints));
    }
    return lossesSeen;
}

TEST(BalanceReport, ItsRowsAreTheHeadlessRunsItPlaysForOneProcessOrThree) {
    const fs::path folder = fs::path(::testing::TempDir()) / "skythrow_balance";
    fs::create_directories(folder);
    const std::string common = "--balance --seeds " + std::to_string(Seeds) + " --levels " +
                               std::to_string(Levels) + " --bot-error " + BotError;
    const Outcome one = RunGame("", common + " --jobs 1 --csv " + (folder / "one.csv").string());
    const Outcome three = RunGame("", common + " --jobs 3 --csv " + (folder / "three.csv").string() +
                                          " --svg " + (folder / "chart.svg").string());
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(three.out, one.out);
    EXPECT_EQ(Slurp(folder / "three.csv"), Slurp(folder / "one.csv"));
    EXPECT_NE(one.err.find("seeds done 3 of 3"), std::string::npos) << one.err;
    EXPECT_EQ(one.out.rfind("balance of scenes/SampleScene.json: seeds 1 to 3, 3 levels each; bot aim error "
                            "+-16 frames, reaction 0.25 to 0.75 s\n",
                            0),
              0u)
        << one.out;

    const std::vector<Expected> expected = ExpectedRows(1, Seeds, folder);
    const int lossesSeen = ExpectRows(Slurp(folder / "one.csv"), expected);
    EXPECT_GT(lossesSeen, 0) << "the case shows no loss; raise the bot's error";

    const std::string chart = Slurp(folder / "chart.svg");
    EXPECT_EQ(chart.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_EQ(Count(chart, "<polyline"), 2);
    EXPECT_EQ(Count(chart, "<circle"), 2 * Levels);
    EXPECT_TRUE(chart.ends_with("</svg>\n"));
}

// A later range of seeds, for a second sample of the same levels: the rows are those seeds' own.
TEST(BalanceReport, FromAFirstSeedItPlaysTheSeedsThatFollowIt) {
    const fs::path folder = fs::path(::testing::TempDir()) / "skythrow_balance_later";
    fs::create_directories(folder);
    constexpr int First = 4;
    constexpr int Later = 2;
    const Outcome run =
        RunGame("", "--balance --seeds " + std::to_string(Later) + " --first-seed " + std::to_string(First) +
                        " --levels " + std::to_string(Levels) + " --bot-error " + BotError +
                        " --jobs 2 --csv " + (folder / "later.csv").string());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("balance of scenes/SampleScene.json: seeds 4 to 5, 3 levels each;", 0), 0u)
        << run.out;
    ExpectRows(Slurp(folder / "later.csv"), ExpectedRows(First, Later, folder));
}

} // namespace
} // namespace sky::testing
