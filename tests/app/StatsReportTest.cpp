// Reading analytics lines back: the figures of a level from a handful of reports, and every kind
// of line the reader cannot use named with its reason while the rest still counts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "runner/StatsReport.h"

namespace sky::runner {
namespace {

// Each figure draws on its own set of lines. Level 2 has four finishes, but only three carry
// levelMs (30000, 10000, 20000) and three a numeric score (3, 1, 5), so the medians are 20.0 s and
// 3, and the p90 is 30.0 s. The blank line in the middle is passed over without being reported as
// damaged.
TEST(StatsReport, ALevelsFiguresComeFromItsStartsAndTheFinishesThatNameIt) {
    std::istringstream lines(R"({"event":"LevelStart","level":2}
{"event":"LevelStart","level":2}
{"event":"LevelFinish","level":2,"levelMs":30000,"score":3.0,"won":false}
{"event":"LevelStart","level":2}
{"event":"LevelFinish","level":2,"levelMs":10000,"score":1.0,"won":true}

{"event":"LevelStart","level":2}
{"event":"LevelFinish","level":2,"levelMs":20000,"score":5.0,"won":true}
{"event":"LevelFinish","level":2,"score":null,"won":true}
{"event":"LevelStart","level":0}
{"event":"LevelFinish","score":0.0,"won":true}
)");
    StatsReport report;
    report.Read(lines, "a.jsonl");
    EXPECT_TRUE(report.Damaged().empty());
    // The last finish names no level. It is counted here and adds to no row, so level 0 keeps its
    // 0 finishes although its start stands just before it.
    EXPECT_EQ(report.UnplacedFinishes(), 1);
    std::ostringstream table;
    report.WriteTable(table);
    // Level 2: 3 wins of 4 starts; times and scores of the finishes that carry them.
    EXPECT_EQ(table.str(), "level  starts  finishes   wins   win %  median s   p90 s  median score\n"
                           "    0       1         0      0     0.0         -       -             -\n"
                           "    2       4         4      3    75.0      20.0    30.0             3\n");
    std::ostringstream csv;
    report.WriteCsv(csv);
    // Figures with nothing to measure are empty fields here, where the table prints a dash. Rows
    // go by level, so level 0 comes first although its start was read after level 2's lines.
    EXPECT_EQ(csv.str(), "level,starts,finishes,wins,win_percent,median_seconds,p90_seconds,median_score\n"
                         "0,1,0,0,0.0,,,\n"
                         "2,4,4,3,75.0,20.0,30.0,3\n");
}

TEST(StatsReport, EachLineItCannotUseIsNamedWithItsReasonAndTheOthersStillCount) {
    const struct {
        const char* line;
        const char* why;
    } rows[] = {
        {"not json at all", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"level":1})", "no \"event\""},
        {R"({"event":"LevelStart"})", "a LevelStart without its level"},
        {R"({"event":"LevelStart","level":-1})", "\"level\" is not a level index"},
        {R"({"event":"LevelStart","level":"one"})", "\"level\" is not a level index"},
        {R"({"event":"Purchase","level":1})", "unknown event \"Purchase\""},
        {R"({"event":"LevelFinish","level":1})", "a LevelFinish without a true or false \"won\""},
        {R"({"event":"LevelFinish","level":1,"won":true,"score":"high"})", "\"score\" is not a number"},
        {R"({"event":"LevelFinish","level":1,"won":true,"levelMs":2.5})",
         "\"levelMs\" is not a whole number of milliseconds"},
    };
    std::string text = "{\"event\":\"LevelStart\",\"level\":1}\n";
    for (const auto& row : rows) {
        text += row.line;
        text += '\n';
    }
    // No line break follows, which is what makes this a cut-off line and not merely bad JSON.
    text += R"({"event":"LevelFinish","level":1,"won":true,"lev)";
    std::istringstream lines(text);
    StatsReport report;
    report.Read(lines, "b.jsonl");
    ASSERT_EQ(report.Damaged().size(), std::size(rows) + 1);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].line);
        EXPECT_EQ(report.Damaged()[i].file, "b.jsonl");
        EXPECT_EQ(report.Damaged()[i].line, i + 2);
        EXPECT_EQ(report.Damaged()[i].why, rows[i].why);
    }
    EXPECT_EQ(report.Damaged().back().why, "cut off at the end of the file");
    ASSERT_EQ(report.Rows().size(), 1u);
    EXPECT_EQ(report.Rows()[0].starts, 1);
    // Three of the refused finishes name level 1, two of them with a valid "won". A line with one
    // bad value is dropped whole, not counted in part.
    EXPECT_EQ(report.Rows()[0].finishes, 0);
}

} // namespace
} // namespace sky::runner
