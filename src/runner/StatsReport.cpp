// Each line is parsed on its own, so one bad line costs only itself. Times and scores are kept
// per level and sorted once for the percentiles, which follow the balancing report's nearest-rank
// rule so the two tables can be read side by side.
#include "runner/StatsReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "runner/ReportFigures.h"

namespace sky::runner {

namespace {

// `value` with `format`, or `none` when there is no value.
std::string Figure(const std::optional<double>& value, const char* format, const char* none) {
    // The format must take exactly one double, such as "%.1f". The table passes "-" for a missing
    // value and the CSV passes an empty text.
    return value ? FormatLine(format, *value) : std::string(none);
}

// A whole number that fits an int, as JSON may spell it (3, or 3.0 from another writer).
std::optional<int> WholeNumber(const nlohmann::json& value) {
    // The type is checked before the conversion, so text, true and null give no value instead of
    // an exception. The range check runs on the wide type, before narrowing: 1000000000 passes,
    // while 1000000001 and -1 are refused.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        const auto number = value.get<long long>();
        if (number >= 0 && number <= 1'000'000'000) {
            return static_cast<int>(number);
        }
    }
    return std::nullopt;
}

} // namespace

// Multiplying by 100.0 first keeps the division in floating point: 3 wins in 4 starts give 75.0. A
// level with finishes but no recorded start gives 0 and avoids a division by zero.
double StatsRow::WinPercent() const {
    return starts > 0 ? 100.0 * wins / starts : 0.0;
}

void StatsReport::AddStart(int level) {
    // Indexing the map creates the level with zero counts on first use, which is how a level gets
    // its row.
    ++levels_[level].starts;
    ++reports_;
}

// Score and time are stored independently, so the two lists can differ in length from each other
// and from the finish count. Each figure later rests only on the finishes that carried it.
void StatsReport::AddFinish(int level, bool won, std::optional<double> score, std::optional<double> seconds) {
    Level& into = levels_[level];
    ++into.finishes;
    into.wins += won ? 1 : 0;
    if (score) {
        into.scores.push_back(*score);
    }
    if (seconds) {
        into.seconds.push_back(*seconds);
    }
    ++reports_;
}

// Checks run from the outside in, and the first failure is the reason returned. Nothing is counted
// until all the checks for that event have passed, so a refused line leaves the totals untouched.
std::string StatsReport::Use(const std::string& text) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches together with valid JSON that is not an object.
    const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    if (report.is_discarded() || !report.is_object()) {
        return "not a JSON object";
    }
    const auto event = report.find("event");
    if (event == report.end() || !event->is_string()) {
        return "no \"event\"";
    }
    // -1: the report names no level.
    int index = -1;
    // A missing level is allowed at this point because a finish may lack one, but a level that is
    // present and unusable refuses the line, whatever its event.
    if (const auto level = report.find("level"); level != report.end()) {
        const std::optional<int> number = WholeNumber(*level);
        if (!number) {
            return "\"level\" is not a level index";
        }
        index = *number;
    }
    if (*event == "LevelStart") {
        if (index < 0) {
            return "a LevelStart without its level";
        }
        AddStart(index);
        return {};
    }
    if (*event != "LevelFinish") {
        return "unknown event " + event->dump();
    }
    const auto won = report.find("won");
    if (won == report.end() || !won->is_boolean()) {
        return "a LevelFinish without a true or false \"won\"";
    }
    // A score that was not a number is written as null: the finish counts, its score does not.
    std::optional<double> score;
    // Three cases pass: a number is kept, while null or no score at all leaves it empty. Anything
    // else, such as a score in quotes, refuses the line.
    if (const auto found = report.find("score"); found != report.end() && found->is_number()) {
        score = found->get<double>();
    } else if (found != report.end() && !found->is_null()) {
        return "\"score\" is not a number";
    }
    std::optional<double> seconds;
    if (const auto found = report.find("levelMs"); found != report.end()) {
        const std::optional<int> ms = WholeNumber(*found);
        if (!ms) {
            return "\"levelMs\" is not a whole number of milliseconds";
        }
        // Dividing by 1000.0 keeps the fraction: 1500 ms becomes 1.5 s.
        seconds = *ms / 1000.0;
    }
    // Tested only after the other fields, so a damaged finish without a level is reported as
    // damaged and not counted here. It adds to the reports read but reaches no row.
    if (index < 0) {
        ++unplacedFinishes_;
        ++reports_;
        return {};
    }
    AddFinish(index, won->get<bool>(), score, seconds);
    return {};
}

void StatsReport::Read(std::istream& in, const std::string& name) {
    std::string text;
    // The number goes up for blank lines as well, so the one reported matches what an editor
    // shows.
    for (std::size_t number = 1; std::getline(in, text); ++number) {
        // A line break in the middle of nowhere (an empty line) says nothing and harms nothing.
        if (text.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        // getline stops at the end of the file too: a last line without its break was cut off.
        const bool cutOff = in.eof();
        // A last line without its break is still used if it parses. Only when it is refused does
        // the cut-off reason replace the parser's own.
        if (std::string why = Use(text); !why.empty()) {
            damaged_.push_back({name, number, cutOff ? "cut off at the end of the file" : std::move(why)});
        }
    }
}

std::vector<StatsRow> StatsReport::Rows() const {
    std::vector<StatsRow> rows;
    rows.reserve(levels_.size());
    // The map iterates in ascending key order, which puts the rows in level order without a sort.
    for (const auto& [index, level] : levels_) {
        StatsRow row;
        row.level = index;
        row.starts = level.starts;
        row.finishes = level.finishes;
        row.wins = level.wins;
        // Copies, because NearestRank sorts the list it is given and this method is const. The
        // rank is rounded up: for 5 times, the median is the 3rd and the 90th percentile the 5th
        // (0.9 × 5 = 4.5). For 4 times the median is the 2nd, not a mean of the middle two.
        std::vector<double> seconds = level.seconds;
        std::vector<double> scores = level.scores;
        row.medianSeconds = NearestRank(seconds, 0.5);
        row.p90Seconds = NearestRank(seconds, 0.9);
        row.medianScore = NearestRank(scores, 0.5);
        rows.push_back(row);
    }
    return rows;
}

void StatsReport::WriteTable(std::ostream& out) const {
    out << "level  starts  finishes   wins   win %  median s   p90 s  median score\n";
    for (const StatsRow& row : Rows()) {
        // The column widths match the header above, so change both together. The temporary strings
        // behind the c_str() calls live until the whole statement ends, long enough for the
        // formatting.
        out << FormatLine("%5d  %6d  %8d  %5d  %6.1f  %8s  %6s  %12s\n", row.level, row.starts, row.finishes,
                          row.wins, row.WinPercent(), Figure(row.medianSeconds, "%.1f", "-").c_str(),
                          Figure(row.p90Seconds, "%.1f", "-").c_str(),
                          Figure(row.medianScore, "%g", "-").c_str());
    }
}

void StatsReport::WriteCsv(std::ostream& out) const {
    out << "level,starts,finishes,wins,win_percent,median_seconds,p90_seconds,median_score\n";
    for (const StatsRow& row : Rows()) {
        // The columns follow the header's order. "%g" prints a whole score without decimals and
        // keeps six significant digits.
        out << FormatLine("%d,%d,%d,%d,%.1f,%s,%s,%s\n", row.level, row.starts, row.finishes, row.wins,
                          row.WinPercent(), Figure(row.medianSeconds, "%.1f", "").c_str(),
                          Figure(row.p90Seconds, "%.1f", "").c_str(),
                          Figure(row.medianScore, "%g", "").c_str());
    }
}

void StatsReport::WriteDamaged(std::ostream& out) const {
    if (damaged_.empty()) {
        return;
    }
    out << damaged_.size() << (damaged_.size() == 1 ? " damaged line" : " damaged lines") << " left out:\n";
    for (const DamagedLine& line : damaged_) {
        out << "  " << line.file << ':' << line.line << ": " << line.why << '\n';
    }
}

int RunStats(const StatsOptions& options, std::ostream& out, std::ostream& err) {
    StatsReport report;
    int status = 0;
    std::size_t read = 0;
    // A file that cannot be opened sets the exit status but does not stop the loop. All files feed
    // one report, so equal level indices from different files add up in one row.
    for (const std::filesystem::path& file : options.files) {
        std::ifstream in(file, std::ios::binary);
        if (!in.is_open()) {
            err << "skythrow: cannot read the analytics file " << file.string() << '\n';
            status = 1;
            continue;
        }
        report.Read(in, file.string());
        ++read;
    }
    out << "analytics of " << read << (read == 1 ? " file: " : " files: ") << report.Reports() << " reports, "
        << report.Damaged().size() << " damaged lines\n";
    report.WriteTable(out);
    if (report.UnplacedFinishes() > 0) {
        out << report.UnplacedFinishes() << " finishes name no level and are left out of the rows\n";
    }
    report.WriteDamaged(out);
    if (!options.csvFile.empty()) {
        // One check after the flush covers both a failed open and a failed write: a stream that
        // did not open ignores the output and stays failed. The table has already been printed by
        // then.
        std::ofstream csv(options.csvFile, std::ios::binary | std::ios::trunc);
        report.WriteCsv(csv);
        csv.flush();
        if (!csv) {
            err << "skythrow: cannot write the CSV file " << options.csvFile.string() << '\n';
            status = 1;
        }
    }
    return status;
}

} // namespace sky::runner
