// The rows are built seed by seed, in seed order; lengths and scores are kept per row and sorted
// once for the percentiles. The SVG is written by hand: two polylines over a grid, with labels,
// so that any browser shows it without scripts or styles from elsewhere.
#include "runner/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/Time.h"
#include "runner/ReportFigures.h"

namespace sky::runner {

namespace {

// The factor 100.0 comes first so that the division is not done in integers: 3 of 8 gives 37.5. An
// empty whole gives 0 instead of dividing by it.
double Percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

// The last seed is included: 20 seeds from 1 end at 20.
int LastSeed(const BalanceSetup& setup) {
    return setup.firstSeed + setup.seeds - 1;
}

// What the bot throws at, said only when it is more than the gates.
const char* TargetsNote(const PlayerBotSettings& bot) {
    return bot.aimAtTargets ? "; throws at the targets in its lane before each gate" : "";
}

std::string SetupLine(const BalanceSetup& setup) {
    return FormatLine("balance of %s: seeds %d to %d, %d levels each; bot aim error +-%d frames, reaction "
                      "%.2f to %.2f s%s",
                      setup.scene.c_str(), setup.firstSeed, LastSeed(setup), setup.levels,
                      setup.bot.holdErrorFrames, static_cast<double>(setup.bot.pauseMinSeconds),
                      static_cast<double>(setup.bot.pauseMaxSeconds), TargetsNote(setup.bot));
}

// `text` with the characters XML gives a meaning written as entities.
std::string XmlText(const std::string& text) {
    std::string escaped;
    // One pass over the original characters, so the ampersand that begins a written entity is not
    // escaped again.
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

// Counted over attempts, retries included, while the first-try rate counts seeds. If one seed
// loses and then wins a level and another wins at once, this gives 2 of 3, or 66.7, and the
// first-try rate 1 of 2, or 50.
double BalanceRow::WinPercent() const {
    return Percent(wins, attempts);
}

double BalanceRow::FirstTryPercent() const {
    return Percent(firstTryWins, seeds);
}

BalanceReport::BalanceReport(BalanceSetup setup, std::vector<SeedCourse> courses) : setup_(std::move(setup)) {
    std::sort(courses.begin(), courses.end(),
              [](const SeedCourse& a, const SeedCourse& b) { return a.seed < b.seed; });
    // A negative level count becomes 0 and leaves the report without rows.
    const auto levels = static_cast<std::size_t>(std::max(setup_.levels, 0));
    rows_.resize(levels);
    std::vector<std::vector<std::int64_t>> frames(levels);
    std::vector<std::vector<int>> scores(levels);
    for (const SeedCourse& course : courses) {
        // A course lists attempts in playing order without naming their level here; the row is
        // worked out from the wins. Lost, won, won means two attempts at level 1 and a first-try
        // win at level 2.
        std::size_t row = 0;
        bool firstAttempt = true;
        for (const LevelResult& result : course.results) {
            // Results after the win on the last reported level have no row and are dropped.
            if (row >= levels) {
                break;
            }
            BalanceRow& into = rows_[row];
            // Only the first attempt counts the seed, so a row's seeds are those that reached the
            // level, and retries do not inflate them.
            into.seeds += firstAttempt ? 1 : 0;
            ++into.attempts;
            // Length, score and coins are taken before the outcome is looked at, so the medians
            // and the coin total cover lost attempts too.
            frames[row].push_back(result.frames);
            scores[row].push_back(result.score);
            into.coins += result.coins;
            if (result.won) {
                ++into.wins;
                into.firstTryWins += firstAttempt ? 1 : 0;
                // Only a win moves on to the next level; after a loss the next result belongs to
                // the same row.
                ++row;
                firstAttempt = true;
                continue;
            }
            firstAttempt = false;
            switch (result.cause) {
            case LossCause::Opponent:
                ++into.lostToOpponents;
                break;
            case LossCause::Misses:
                ++into.lostToMisses;
                break;
            case LossCause::Timeout:
            case LossCause::Other:
            // A loss with no recorded cause is counted here as well, so it does not vanish from
            // the loss columns.
            case LossCause::None:
                ++into.lostOtherwise;
                break;
            }
        }
    }
    for (std::size_t row = 0; row < levels; ++row) {
        rows_[row].level = static_cast<int>(row) + 1;
        // Levels no seed reached have no samples and show 0. Lengths are ranked as whole frames
        // and turned into seconds only afterwards.
        const double median = static_cast<double>(NearestRank(frames[row], 0.5).value_or(0));
        const double p90 = static_cast<double>(NearestRank(frames[row], 0.9).value_or(0));
        rows_[row].medianSeconds = median * platform::Time::FrameSeconds;
        rows_[row].p90Seconds = p90 * platform::Time::FrameSeconds;
        rows_[row].medianScore = NearestRank(scores[row], 0.5).value_or(0);
    }
}

void BalanceReport::WriteTable(std::ostream& out) const {
    out << SetupLine(setup_) << '\n';
    out << "level  seeds  attempts   win %  first-try %  median s   p90 s  lost: opponents  misses  "
           "other  median score  coins\n";
    for (const BalanceRow& row : rows_) {
        // Each width equals the length of its heading above, such as 15 for the opponents column,
        // so a changed heading needs its width changed too.
        out << FormatLine("%5d  %5d  %8d  %6.1f  %11.1f  %8.1f  %6.1f  %15d  %6d  %5d  %12d  %5d\n",
                          row.level, row.seeds, row.attempts, row.WinPercent(), row.FirstTryPercent(),
                          row.medianSeconds, row.p90Seconds, row.lostToOpponents, row.lostToMisses,
                          row.lostOtherwise, row.medianScore, row.coins);
    }
}

void BalanceReport::WriteCsv(std::ostream& out) const {
    // The names must stay in the order of the values written below. No setup line goes in front,
    // so the first line is the column header.
    out << "level,seeds,attempts,win_percent,first_try_percent,median_seconds,p90_seconds,lost_to_opponents,"
           "lost_to_misses,lost_otherwise,median_score,coins\n";
    for (const BalanceRow& row : rows_) {
        out << FormatLine("%d,%d,%d,%.1f,%.1f,%.1f,%.1f,%d,%d,%d,%d,%d\n", row.level, row.seeds, row.attempts,
                          row.WinPercent(), row.FirstTryPercent(), row.medianSeconds, row.p90Seconds,
                          row.lostToOpponents, row.lostToMisses, row.lostOtherwise, row.medianScore,
                          row.coins);
    }
}

void BalanceReport::WriteSvg(std::ostream& out) const {
    // The plot area inside a 760 x 420 picture, in SVG units.
    constexpr double Left = 70.0;
    constexpr double Right = 690.0;
    constexpr double Top = 70.0;
    constexpr double Bottom = 360.0;
    // At least 1, so that a report without rows still gets a drawable level axis.
    const int levels = std::max(static_cast<int>(rows_.size()), 1);
    // Starting from 10 s keeps the axis above zero even when all medians are 0, so YLength can
    // divide by it.
    double longest = 10.0;
    for (const BalanceRow& row : rows_) {
        longest = std::max(longest, row.medianSeconds);
    }
    // The length axis ends at the next multiple of 10 s.
    const double lengthTop = std::ceil(longest / 10.0) * 10.0;
    const auto X = [&](int level) {
        // A single level sits in the middle, as the spacing formula would divide by 0. With five
        // levels, level 2 lands at 70 + 620 * 1 / 4 = 225.
        return levels == 1 ? (Left + Right) / 2.0 : Left + (Right - Left) * (level - 1) / (levels - 1);
    };
    // SVG's y grows downwards, so heights are subtracted from the bottom edge: 50 % lands at 360 -
    // 290 * 0.5 = 215.
    const auto YWin = [&](double percent) { return Bottom - (Bottom - Top) * percent / 100.0; };
    const auto YLength = [&](double seconds) { return Bottom - (Bottom - Top) * seconds / lengthTop; };

    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"760\" height=\"420\" viewBox=\"0 0 760 420\" "
           "font-family=\"sans-serif\" font-size=\"12\">\n";
    out << "<rect width=\"760\" height=\"420\" fill=\"white\"/>\n";
    // The scene name may hold characters with a meaning in XML, so this line is escaped; the next
    // one carries only numbers and fixed wording.
    out << "<text x=\"380\" y=\"20\" text-anchor=\"middle\" font-size=\"14\">"
        << XmlText(FormatLine("%s: seeds %d to %d, %d levels each", setup_.scene.c_str(), setup_.firstSeed,
                              LastSeed(setup_), setup_.levels))
        << "</text>\n";
    out << FormatLine(
        "<text x=\"380\" y=\"37\" text-anchor=\"middle\" font-size=\"11\" fill=\"#555\">bot aim error "
        "\u00b1%d frames, reaction %.2f to %.2f s%s</text>\n",
        setup_.bot.holdErrorFrames, static_cast<double>(setup_.bot.pauseMinSeconds),
        static_cast<double>(setup_.bot.pauseMaxSeconds), TargetsNote(setup_.bot));
    // Grid and both axes' labels: five steps of 20 % on the left, of a fifth of the length on the right.
    for (int step = 0; step <= 5; ++step) {
        // Both scales share these lines. With a 40 s axis, step 2 lies at 360 - 290 * 2 / 5 = 244
        // and reads 40 % on the left and 16 s on the right. The axis is a multiple of 10, so its
        // fifths are whole seconds.
        const double y = Bottom - (Bottom - Top) * step / 5.0;
        out << FormatLine("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n", Left,
                          y, Right, y);
        out << FormatLine("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#1f5fbf\">%d %%</text>\n",
                          Left - 6, y + 4, step * 20);
        out << FormatLine("<text x=\"%.1f\" y=\"%.1f\" fill=\"#c0600a\">%.0f s</text>\n", Right + 6, y + 4,
                          lengthTop * step / 5.0);
    }
    for (int level = 1; level <= levels; ++level) {
        // Above 15 levels only the first and each fifth are labelled, to keep the numbers apart:
        // 22 levels show 1, 5, 10, 15 and 20.
        if (levels <= 15 || level == 1 || level % 5 == 0) {
            out << FormatLine("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n", X(level),
                              Bottom + 18, level);
        }
    }
    out << FormatLine(
        "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" stroke=\"#888\"/>\n", Left,
        Top, Right - Left, Bottom - Top);
    out << FormatLine("<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">level</text>\n",
                      (Left + Right) / 2.0, Bottom + 38);
    // Draws one curve; the y argument turns a row into a height, so the same code serves both
    // scales. The dots come after the line to lie on top of it, and with a single row they are all
    // that shows.
    const auto Series = [&](const char* colour, auto y) {
        std::string points;
        for (const BalanceRow& row : rows_) {
            points += FormatLine("%.1f,%.1f ", X(row.level), y(row));
        }
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"" << points
            << "\"/>\n";
        for (const BalanceRow& row : rows_) {
            out << FormatLine("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>\n", X(row.level), y(row),
                              colour);
        }
    };
    // The colours tie each curve to its axis labels, blue on the left and orange on the right, and
    // to the legend below; change them together.
    Series("#1f5fbf", [&](const BalanceRow& row) { return YWin(row.WinPercent()); });
    Series("#c0600a", [&](const BalanceRow& row) { return YLength(row.medianSeconds); });
    // The legend, over the top of the plot.
    out << FormatLine(
        "<line x1=\"%.1f\" y1=\"54\" x2=\"%.1f\" y2=\"54\" stroke=\"#1f5fbf\" stroke-width=\"2\"/>\n", Left,
        Left + 24);
    out << FormatLine("<text x=\"%.1f\" y=\"58\">win rate</text>\n", Left + 30);
    out << FormatLine(
        "<line x1=\"%.1f\" y1=\"54\" x2=\"%.1f\" y2=\"54\" stroke=\"#c0600a\" stroke-width=\"2\"/>\n",
        Left + 120, Left + 144);
    out << FormatLine("<text x=\"%.1f\" y=\"58\">median length</text>\n", Left + 150);
    out << "</svg>\n";
}

} // namespace sky::runner
