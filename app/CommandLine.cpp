// Every option in one table: its name, its value, the modes it goes with and how it is read.
// Adding an option is adding its row.
#include "CommandLine.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "platform/services/JsonLinesAnalytics.h"
#include "ui/ShareStatsToggle.h"

namespace sky::app {

namespace {

// Succeeds only when the whole text is one decimal integer. from_chars stops at the first
// character it cannot use, so "12x" leaves stop short of end and is refused, as are an empty text,
// a leading space or plus sign, and a number too big for long long. A minus sign is accepted, so
// callers with a lower bound check it themselves.
bool ParseNumber(std::string_view text, long long& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Takes the full 64-bit range, which ParseNumber's signed type cannot hold. from_chars knows no
// minus sign for an unsigned type, so "-1" is refused instead of wrapping round to a huge seed.
bool ParseUnsigned(std::string_view text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

// Splits at the first comma: "360,640" gives x 360 and y 640, while "1,2,3" fails because the
// second part, "2,3", is not a whole number. The point is written only once both halves have been
// read.
bool ParsePoint(std::string_view text, glm::vec2& point) {
    const std::size_t comma = text.find(',');
    long long x = 0;
    long long y = 0;
    if (comma == std::string_view::npos || !ParseNumber(text.substr(0, comma), x) ||
        !ParseNumber(text.substr(comma + 1), y)) {
        return false;
    }
    point = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// 'text' with line breaks and other control bytes written as \n or \xNN, so that whatever was
// typed stays on the one line that turns it down.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 character are negative and would pass the
        // test below 0x20. As unsigned they are 0x80 or more and are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            quoted += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Exactly the backslash, the x, two hex digits and the closing zero: a tab becomes
            // \x09.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// A whole number of at least 1 (frame counts, sizes, levels), with a ceiling far above any use.
bool ParseCount(std::string_view text, int& count) {
    // Read as long long and checked before the cast, so the number kept always fits an int. On
    // failure the caller's count keeps what it had.
    long long number = 0;
    if (!ParseNumber(text, number) || number < 1 || number > 100'000'000) {
        return false;
    }
    count = static_cast<int>(number);
    return true;
}

// A whole number of at least 0.
bool ParseAmount(std::string_view text, int& amount) {
    long long number = 0;
    if (!ParseNumber(text, number) || number < 0 || number > 100'000'000) {
        return false;
    }
    amount = static_cast<int>(number);
    return true;
}

// Seconds from 0 to 60, as a decimal number.
bool ParseSeconds(std::string_view text, float& seconds) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also reads "nan" and "inf". Every comparison with NaN is false, so the range is
    // written as a negated "inside" test, which turns NaN down; value < 0 || value > 60 would let
    // it through.
    if (text.empty() || error != std::errc() || stop != end || !(value >= 0.0 && value <= 60.0)) {
        return false;
    }
    seconds = static_cast<float>(value);
    return true;
}

// The bot's pause before each throw: one number of seconds, or the shortest and the longest.
bool ParseReaction(std::string_view text, sky::runner::PlayerBotSettings& bot) {
    // Without a comma, substr(0, npos) is the whole text and the same number is read twice: "0.5"
    // gives a shortest and a longest of 0.5. "0.25,0.75" gives the two ends, and "0.75,0.25" is
    // refused because the range is upside down.
    const std::size_t comma = text.find(',');
    float shortest = 0.0f;
    float longest = 0.0f;
    if (!ParseSeconds(text.substr(0, comma), shortest) ||
        !ParseSeconds(comma == std::string_view::npos ? text : text.substr(comma + 1), longest) ||
        longest < shortest) {
        return false;
    }
    // Set only after both numbers and their order have passed, so a refused value never leaves
    // half a range behind.
    bot.pauseMinSeconds = shortest;
    bot.pauseMaxSeconds = longest;
    return true;
}

// Appends instead of replacing, which is what lets --press and --release be repeated. Frames stay
// in the order typed, unsorted and with any duplicates.
bool ParseFrame(std::string_view text, std::vector<std::int64_t>& frames) {
    int frame = 0;
    if (!ParseCount(text, frame)) {
        return false;
    }
    frames.push_back(frame);
    return true;
}

// The modes an option goes with, as bits.
constexpr unsigned InWindow = 1; // a window, or its screenshot
constexpr unsigned InHeadless = 2;
constexpr unsigned InValidate = 4;
constexpr unsigned InBalance = 8;
constexpr unsigned InStats = 32;
// Not a mode of its own: a window or headless run that plays back a --replay file, which only
// the options marked with it go with.
constexpr unsigned InReplay = 16;

// Has no default case, so a compiler that warns about unhandled enum values points here when a
// mode is added. Help shares the window's bit, but ParseCommandLine returns as soon as it meets
// --help and never asks for it.
unsigned ModeBit(Mode mode) {
    switch (mode) {
    case Mode::Headless:
        return InHeadless;
    case Mode::Validate:
        return InValidate;
    case Mode::Balance:
        return InBalance;
    case Mode::Stats:
        return InStats;
    case Mode::Window:
    case Mode::Help:
        break;
    }
    return InWindow;
}

std::string ModesText(unsigned modes) {
    std::string text;
    // Each pair deduces to the same type, an unsigned and a const char*, which the braced list
    // needs. InReplay has no entry because it is no mode to name: InHeadless | InBalance reads
    // "--headless or --balance", with or without that bit.
    for (const auto& [bit, name] : {std::pair{InWindow, "a window or --screenshot"},
                                    std::pair{InHeadless, "--headless"}, std::pair{InValidate, "--validate"},
                                    std::pair{InBalance, "--balance"}, std::pair{InStats, "--stats"}}) {
        if (modes & bit) {
            text += text.empty() ? "" : " or ";
            text += name;
        }
    }
    return text;
}

// One option: its name, the value it takes (empty: none), the modes it goes with, and how its
// value goes into the command line (false: not a value it takes, said as "<name> wants <wants>").
struct OptionRow {
    std::string_view name;
    std::string_view value;
    unsigned modes;
    // A plain function pointer: the lambdas in the table capture nothing, so they convert to it
    // and the table can stay constexpr. Whatever a row needs must come through its two parameters.
    bool (*read)(CommandLine& line, std::string_view value);
    std::string_view wants;
};

// Includes InReplay, so these options pass the replay check too. Without that bit, --headless or
// --content could not be combined with --replay.
constexpr unsigned Anywhere = InWindow | InHeadless | InValidate | InBalance | InStats | InReplay;

// NOTE: --headless and --validate choose the mode wherever they stand, so whether an option goes
// with the mode is checked once the whole line is read.
constexpr OptionRow OPTIONS[] = {
    {"--headless", "", Anywhere,
     [](CommandLine& l, std::string_view) {
         l.mode = Mode::Headless;
         return true;
     },
     ""},
    {"--validate", "", Anywhere,
     [](CommandLine& l, std::string_view) {
         l.mode = Mode::Validate;
         return true;
     },
     ""},
    {"--stats", "", Anywhere,
     [](CommandLine& l, std::string_view) {
         l.mode = Mode::Stats;
         return true;
     },
     ""},
    {"--content", "DIR", Anywhere,
     [](CommandLine& l, std::string_view v) {
         l.contentRoot = v;
         return true;
     },
     ""},
    {"--balance", "", Anywhere,
     [](CommandLine& l, std::string_view) {
         l.mode = Mode::Balance;
         return true;
     },
     ""},
    {"--scene", "FILE", InWindow | InHeadless | InBalance | InReplay,
     [](CommandLine& l, std::string_view v) {
         l.scene = v;
         return true;
     },
     ""},
    {"--width", "N", InWindow | InReplay,
     [](CommandLine& l, std::string_view v) {
         // Remembered apart from the number, since PlayWindow must tell a size that was asked for
         // from the default one: with a replay, only the former overrides the recorded size.
         l.windowSizeGiven = true;
         return ParseCount(v, l.run.window.width);
     },
     "a whole number of at least 1"},
    {"--height", "N", InWindow | InReplay,
     [](CommandLine& l, std::string_view v) {
         l.windowSizeGiven = true;
         return ParseCount(v, l.run.window.height);
     },
     "a whole number of at least 1"},
    {"--fullscreen", "", InWindow | InReplay,
     [](CommandLine& l, std::string_view) {
         l.run.window.fullscreen = true;
         return true;
     },
     ""},
    {"--frames", "N", InWindow | InReplay,
     [](CommandLine& l, std::string_view v) { return ParseCount(v, l.run.frames); },
     "a whole number of at least 1"},
    {"--screenshot", "FILE", InWindow | InReplay,
     [](CommandLine& l, std::string_view v) {
         l.run.screenshotPath = v;
         return true;
     },
     ""},
    {"--press", "FRAME", InWindow,
     [](CommandLine& l, std::string_view v) { return ParseFrame(v, l.run.pressFrames); },
     "a frame number of at least 1"},
    {"--release", "FRAME", InWindow,
     [](CommandLine& l, std::string_view v) { return ParseFrame(v, l.run.releaseFrames); },
     "a frame number of at least 1"},
    {"--pointer", "X,Y", InWindow,
     [](CommandLine& l, std::string_view v) {
         glm::vec2 point;
         if (!ParsePoint(v, point)) {
             return false;
         }
         l.run.pointer = point;
         return true;
     },
     "X,Y in whole pixels"},
    {"--levels", "N", InHeadless | InBalance,
     [](CommandLine& l, std::string_view v) {
         // The mode may not be known yet when the option is read, so the number goes to both runs
         // and the chosen one uses its own copy. The other options that several modes share do the
         // same.
         return ParseCount(v, l.headless.levels) && ParseCount(v, l.balance.levels);
     },
     "a whole number of at least 1"},
    {"--seed", "S", InWindow | InHeadless,
     [](CommandLine& l, std::string_view v) {
         return ParseUnsigned(v, l.headless.seed) && ParseUnsigned(v, l.run.seed);
     },
     "a whole number from 0 to 18446744073709551615"},
    {"--settings", "FILE", InHeadless,
     [](CommandLine& l, std::string_view v) {
         l.headless.settingsFile = v;
         return true;
     },
     ""},
    {"--trace", "FILE", InWindow | InHeadless | InReplay,
     [](CommandLine& l, std::string_view v) {
         l.headless.traceFile = v;
         l.windowTrace = v;
         return true;
     },
     ""},
    {"--record", "FILE", InWindow,
     [](CommandLine& l, std::string_view v) {
         l.recordFile = v;
         return true;
     },
     ""},
    {"--replay", "FILE", InWindow | InHeadless | InReplay,
     [](CommandLine& l, std::string_view v) {
         l.replayFile = v;
         return true;
     },
     ""},
    {"--analytics", "FILE", InWindow | InHeadless | InBalance,
     [](CommandLine& l, std::string_view v) {
         l.run.analyticsPath = v;
         l.headless.analyticsFile = v;
         l.balance.analyticsFile = v;
         return true;
     },
     ""},
    {"--seeds", "N", InBalance,
     [](CommandLine& l, std::string_view v) { return ParseCount(v, l.balance.seeds); },
     "a whole number of at least 1"},
    {"--first-seed", "S", InBalance,
     [](CommandLine& l, std::string_view v) { return ParseCount(v, l.balance.firstSeed); },
     "a whole number of at least 1"},
    {"--jobs", "J", InBalance,
     [](CommandLine& l, std::string_view v) { return ParseCount(v, l.balance.jobs); },
     "a whole number of at least 1"},
    {"--csv", "FILE", InBalance | InStats,
     [](CommandLine& l, std::string_view v) {
         l.balance.csvFile = v;
         l.stats.csvFile = v;
         return true;
     },
     ""},
    {"--svg", "FILE", InBalance,
     [](CommandLine& l, std::string_view v) {
         l.balance.svgFile = v;
         return true;
     },
     ""},
    {"--bot-error", "FRAMES", InHeadless | InBalance,
     [](CommandLine& l, std::string_view v) {
         return ParseAmount(v, l.headless.bot.holdErrorFrames) &&
                ParseAmount(v, l.balance.bot.holdErrorFrames);
     },
     "a whole number of frames, at least 0"},
    {"--bot-reaction", "SECONDS", InHeadless | InBalance,
     [](CommandLine& l, std::string_view v) {
         return ParseReaction(v, l.headless.bot) && ParseReaction(v, l.balance.bot);
     },
     "seconds from 0 to 60, or the shortest and the longest as MIN,MAX"},
    {"--bot-targets", "", InHeadless | InBalance,
     [](CommandLine& l, std::string_view) {
         l.headless.bot.aimAtTargets = true;
         l.balance.bot.aimAtTargets = true;
         return true;
     },
     ""},
    {"--verbose", "", InHeadless | InBalance | InReplay,
     [](CommandLine& l, std::string_view) {
         l.verbose = true;
         return true;
     },
     ""},
    {"--profile", "", InWindow | InHeadless | InReplay,
     [](CommandLine& l, std::string_view) {
         // Kept in the headless options for both modes; PlayWindow reads it from there as well.
         // The table lets it go with a window, and ParseCommandLine narrows that to a window that
         // replays.
         l.headless.profile = true;
         return true;
     },
     ""},
};

// Names must match in full, with no abbreviations and no --name=value form. Returns a pointer into
// the static table, so it stays valid after the call; null means no such option.
const OptionRow* FindOption(std::string_view name) {
    for (const OptionRow& row : OPTIONS) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

int ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::ostream& err) {
    // Returns the exit status itself, so each refusal is a single return statement and nothing
    // after the first problem is read or reported.
    const auto Fail = [&err](const std::string& message) {
        err << "skythrow: " << message << " (try --help)\n";
        return 2;
    };
    std::vector<const OptionRow*> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        // Leaves at once with success, so whatever follows --help is not even looked at. Options
        // before it have already been read, and a bad one there is still an error.
        if (option == "--help" || option == "-h") {
            line.mode = Mode::Help;
            return 0;
        }
        const OptionRow* row = FindOption(option);
        if (row == nullptr) {
            // A bare word counts as a file only once --validate or --stats has been read, so the
            // files must come after the mode. Anything starting with a dash, and an empty
            // argument, is taken for an option name and refused.
            if ((line.mode == Mode::Validate || line.mode == Mode::Stats) && !option.empty() &&
                option[0] != '-') {
                line.files.emplace_back(option);
                continue;
            }
            return Fail("unknown option " + Quoted(option));
        }
        std::string_view value;
        if (!row->value.empty()) {
            if (i + 1 >= argc) {
                return Fail(std::string(option) + " needs a value: " + std::string(row->value));
            }
            // Takes the next argument whatever it looks like and steps over it, so a value may
            // start with a dash: "--scene --headless" asks for a scene called --headless.
            value = argv[++i];
        }
        if (!row->read(line, value)) {
            return Fail(std::string(option) + " wants " + std::string(row->wants));
        }
        given.push_back(row);
    }
    const bool replay = !line.replayFile.empty();
    // A window's frames are measured only on a replay: the same frames as the headless replay's.
    if (line.headless.profile && line.mode == Mode::Window && !replay) {
        return Fail("--profile only goes with --headless or --replay");
    }
    // Goes through the options in the order given, so the message names the first misfit. With
    // --headless --svg a.svg it says that --svg only goes with --balance; with --replay s --press
    // 3 the mode fits, but the missing InReplay bit refuses --press.
    for (const OptionRow* row : given) {
        if ((row->modes & ModeBit(line.mode)) == 0) {
            return Fail(std::string(row->name) + " only goes with " + ModesText(row->modes));
        }
        // The replayed file says what these would: the seed, the settings, the input.
        if (replay && (row->modes & InReplay) == 0) {
            return Fail(std::string(row->name) + " does not go with --replay");
        }
    }
    if (line.mode == Mode::Validate && line.files.empty()) {
        return Fail("--validate needs at least one file");
    }
    if (line.mode == Mode::Stats) {
        if (line.files.empty()) {
            return Fail("--stats needs at least one analytics file");
        }
        // RunStats is handed only line.stats, so the bare words collected in line.files have to be
        // copied into it here.
        line.stats.files = line.files;
    }
    // The player's game keeps its reports beside the stored settings; a scripted run (a test, a
    // screenshot, a replay) writes them only where it is told to.
    const platform::WindowRunOptions& window = line.run;
    // Only a screenshot, scripted button frames or a replay make a run scripted. --frames or
    // --pointer alone still counts as the player's game and gets the default analytics file.
    const bool forThePlayer = window.screenshotPath.empty() && window.pressFrames.empty() &&
                              window.releaseFrames.empty() && !replay;
    if (line.mode == Mode::Window && forThePlayer && window.analyticsPath.empty()) {
        line.run.analyticsPath = platform::JsonLinesAnalytics::DefaultPath();
    }
    const std::string switchKey(ui::ShareStatsToggle::SHARE_STATS_KEY);
    line.run.analyticsSwitchKey = switchKey;
    line.headless.analyticsSwitchKey = switchKey;
    return 0;
}

} // namespace sky::app
