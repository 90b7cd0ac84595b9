// The game's analytics as the binary writes and reads them: a scripted window session reports
// each level start at the frame the game started it, the bot's runs write reports that --stats
// sums to what their own level lines say, the stored switch stops them, and a damaged file is
// read with each bad line counted and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameBinary.h"
#include "runner/StatsReport.h"

namespace sky::testing {
namespace {

namespace fs = std::filesystem;

fs::path TestFolder() {
    const fs::path folder = fs::path(::testing::TempDir()) / "skythrow_analytics" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// The game time of a frame as the reports spell it, in whole milliseconds.
long long FrameMs(long long frames) {
    return std::llround(static_cast<double>(frames) * 1000.0 / 60.0);
}

TEST(AnalyticsRun, AScriptedWindowSessionReportsEachLevelStartAtItsFrame) {
    const fs::path folder = TestFolder();
    const fs::path analytics = folder / "analytics.jsonl";
    const fs::path trace = folder / "trace.jsonl";
    // The game's scene itself, past the loading screen. Where PLAY and the death screen's Restart
    // sit, each level is started by a tap and lost by three missed knives: a low one into the
    // lane's enemy, one short into the water, one over the net, one through the gate and one over
    // the next net. Two levels fit in 2300 frames.
    const auto level = [](int start) {
        std::string taps;
        for (const auto& [press, hold] :
             {std::pair{0, 1}, {40, 21}, {280, 21}, {360, 50}, {480, 32}, {800, 50}}) {
            taps += " --press " + std::to_string(start + press) + " --release " +
                    std::to_string(start + press + hold);
        }
        return taps;
    };
    const std::string taps = level(30) + level(1150);
    const Outcome played =
        RunGame("SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1",
                "--scene " SKY_CONTENT_DIR
                "/scenes/SampleScene.json --frames 2300 --width 180 --height 320 --pointer 90,110" +
                    taps + " --analytics " + analytics.string() + " --trace " + trace.string() +
                    " --screenshot " + (folder / "last.png").string());
    ASSERT_EQ(played.status, 0) << played.err;

    std::vector<long long> startFrames;
    int decided = 0;
    for (const nlohmann::json& line : JsonLines(Slurp(trace))) {
        // Notices of the engine's own (level, camera) carry no "event".
        const std::string event = line.value("event", "");
        if (event == "SectionStart") {
            startFrames.push_back(line.at("frame").get<long long>());
        }
        decided += event == "GameOver" || event == "SectionCompleted" ? 1 : 0;
    }
    ASSERT_GE(startFrames.size(), 2u) << "the script must start two levels";
    ASSERT_GE(decided, 2) << "and see both decided";

    // The game reports a start with its level and a won finish; a lost level has no finish.
    const std::vector<nlohmann::json> reports = JsonLines(Slurp(analytics));
    ASSERT_EQ(reports.size(), startFrames.size()) << Slurp(analytics);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        SCOPED_TRACE(reports[i].dump());
        EXPECT_EQ(reports[i].value("event", ""), "LevelStart");
        EXPECT_EQ(reports[i].value("level", -1), 0) << "a lost level is played again";
        EXPECT_EQ(reports[i].value("gameMs", -1LL), FrameMs(startFrames[i]));
        EXPECT_TRUE(reports[i].contains("time")) << "a window's report says when it was played";
    }
}

struct LevelLine {
    int level = 0;
    bool won = false;
    long long frames = 0;
};

// The runner's "level <index>: <won|lost> score <score> frames <frames>" lines of `out`.
std::vector<LevelLine> LevelLines(const std::string& out) {
    std::vector<LevelLine> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        LevelLine level;
        char result[8] = {};
        int score = 0;
        if (std::sscanf(line.c_str(), "level %d: %7s score %d frames %lld", &level.level, result, &score,
                        &level.frames) == 4) {
            level.won = std::string(result) == "won";
            lines.push_back(level);
        }
    }
    return lines;
}

// Two bot runs of different seeds, each with its level lines and its analytics file.
class TwoRuns : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = TestFolder();
        for (const int seed : {2, 3}) {
            const fs::path file = folder_ / ("seed" + std::to_string(seed) + ".jsonl");
            const Outcome run = RunGame("", "--headless --levels 6 --bot-error 20 --seed " +
                                                std::to_string(seed) + " --analytics " + file.string());
            ASSERT_EQ(run.status, 0) << run.err;
            for (const LevelLine& line : LevelLines(run.out)) {
                levelLines_.push_back(line);
            }
            files_.push_back(file);
        }
        // A clumsy bot, so that some levels are lost and started again.
        ASSERT_EQ(levelLines_.size(), 12u);
        ASSERT_NE(
            std::count_if(levelLines_.begin(), levelLines_.end(), [](const LevelLine& l) { return !l.won; }),
            0);
    }

    // The table the level lines give: a start per level played, and for a won level a finish
    // with the game's score of a win (the game reports 0) and its length.
    [[nodiscard]] std::string TableOfLevelLines() const {
        runner::StatsReport report;
        for (const LevelLine& line : levelLines_) {
            report.AddStart(line.level);
            if (line.won) {
                report.AddFinish(line.level, true, 0.0, static_cast<double>(FrameMs(line.frames)) / 1000.0);
            }
        }
        std::ostringstream table;
        report.WriteTable(table);
        return table.str();
    }

    fs::path folder_;
    std::vector<fs::path> files_;
    std::vector<LevelLine> levelLines_;
};

TEST_F(TwoRuns, StatsOverBothFilesIsTheSumOfTheRunsOwnLevelLines) {
    const fs::path csv = folder_ / "rows.csv";
    const Outcome stats =
        RunGame("", "--stats " + files_[0].string() + " " + files_[1].string() + " --csv " + csv.string());
    ASSERT_EQ(stats.status, 0) << stats.err;
    EXPECT_EQ(stats.out.find("analytics of 2 files: "), 0u) << stats.out;
    const std::string table = TableOfLevelLines();
    EXPECT_NE(stats.out.find(table), std::string::npos) << "expected\n" << table << "in\n" << stats.out;
    EXPECT_NE(stats.out.find(" reports, 0 damaged lines\n"), std::string::npos) << stats.out;
    EXPECT_EQ(stats.out.find("left out"), std::string::npos) << stats.out;
    // One CSV row per table row, under a header.
    const std::string rows = Slurp(csv);
    EXPECT_EQ(
        rows.rfind("level,starts,finishes,wins,win_percent,median_seconds,p90_seconds,median_score\n", 0),
        0u);
    EXPECT_EQ(Count(rows, "\n"), Count(table, "\n"));
}

TEST_F(TwoRuns, AFileWithAGarbageLineAndACutOffLastLineIsReadWithBothNamed) {
    const fs::path damaged = folder_ / "damaged.jsonl";
    const std::string good = Slurp(files_[0]);
    const int goodLines = Count(good, "\n");
    std::ofstream(damaged, std::ios::binary) << good << "%%% not a report %%%\n"
                                             << good << R"({"event":"LevelFi)";
    const Outcome stats = RunGame("", "--stats " + damaged.string() + " " + files_[1].string());
    ASSERT_EQ(stats.status, 0) << "damage is never fatal: " << stats.err;
    EXPECT_NE(stats.out.find(", 2 damaged lines\n"), std::string::npos) << stats.out;
    EXPECT_NE(stats.out.find("2 damaged lines left out:\n  " + damaged.string() + ":" +
                             std::to_string(goodLines + 1) + ": not a JSON object\n  " + damaged.string() +
                             ":" + std::to_string(2 * goodLines + 2) + ": cut off at the end of the file\n"),
              std::string::npos)
        << stats.out;
    // Every good line still counts: the first run's levels twice.
    const Outcome clean =
        RunGame("", "--stats " + files_[0].string() + " " + files_[0].string() + " " + files_[1].string());
    const auto Table = [](const std::string& out) { return out.substr(out.find("level ")); };
    EXPECT_EQ(Table(stats.out).substr(0, Table(stats.out).find("2 damaged")), Table(clean.out));
}

TEST(AnalyticsRun, WithTheStoredSwitchOffTheBotsRunWritesNothing) {
    const fs::path folder = TestFolder();
    const fs::path settings = folder / "settings.json";
    const fs::path analytics = folder / "analytics.jsonl";
    std::ofstream(settings) << R"({"ShareStats": 0})";
    const Outcome off = RunGame("", "--headless --levels 2 --settings " + settings.string() +
                                        " --analytics " + analytics.string());
    ASSERT_EQ(off.status, 0) << off.err;
    EXPECT_FALSE(fs::exists(analytics)) << Slurp(analytics);

    std::ofstream(settings) << R"({"ShareStats": 1})";
    const Outcome on = RunGame("", "--headless --levels 2 --settings " + settings.string() + " --analytics " +
                                       analytics.string());
    ASSERT_EQ(on.status, 0) << on.err;
    EXPECT_EQ(Count(Slurp(analytics), "\"LevelStart\""), 2) << "one start for each of its level lines";

    // A file where its folder should be: said before anything runs.
    const fs::path blocked = folder / "blocked";
    std::ofstream(blocked) << "not a folder";
    const Outcome refused =
        RunGame("", "--headless --levels 2 --analytics " + (blocked / "a.jsonl").string());
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err.rfind(
                  "skythrow: cannot write the analytics file " + (blocked / "a.jsonl").string() + ": ", 0),
              0u)
        << refused.err;
}

} // namespace
} // namespace sky::testing
