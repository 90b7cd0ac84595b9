// skythrow: the game's entry point. Parses the options, then runs a scene in a window (the
// default), writes a screenshot of one, plays it with a bot and no window (--headless), or checks
// content files (--validate).
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/backend/gl/WindowRun.h"
#include "platform/core/Log.h"
#include "platform/scenefile/ContentLibrary.h"
#include "runner/GameTypes.h"
#include "runner/HeadlessRun.h"

namespace {

using namespace sky::platform;
namespace fs = std::filesystem;

void PrintHelp() {
    std::puts(
        "usage: skythrow [--scene FILE] [--content DIR] [--width N] [--height N] [--fullscreen]\n"
        "       skythrow --screenshot FILE [--frames N] [--press FRAME] [--release FRAME] [--pointer X,Y]\n"
        "       skythrow --validate [--content DIR] FILE...\n"
        "       skythrow --headless [--levels N] [--seed S] [--scene FILE] [--settings FILE] [--trace FILE]\n"
        "                          [--verbose]\n"
        "\n"
        "A single-player 3D throwing game. With no options it opens a 720 x 1280 window and plays\n"
        "content/scenes/game.json, or the throwing range (content/scenes/Range.json) while the\n"
        "game's own scene does not exist yet.\n"
        "\n"
        "  --help              show this text\n"
        "  --scene FILE        the scene file to play\n"
        "  --content DIR       the content root the files' template and asset paths are relative\n"
        "                      to; by default the nearest folder above the file holding\n"
        "                      layers.json, else the file's own folder\n"
        "  --width N           window width in points (720)\n"
        "  --height N          window height in points (1280)\n"
        "  --fullscreen        cover the whole display\n"
        "  --frames N          quit after N frames (with --screenshot: 1 unless given)\n"
        "  --screenshot FILE   run the frames unpaced in a hidden window with idle or scripted\n"
        "                      input and write the last one as a PNG; needs no display with\n"
        "                      SDL_VIDEODRIVER=offscreen\n"
        "  --press FRAME       scripted: press the primary button in that frame (1 is the\n"
        "                      first); may be repeated\n"
        "  --release FRAME     scripted: release it in that frame; may be repeated\n"
        "  --pointer X,Y       where scripted presses happen, in pixels from the bottom-left\n"
        "                      (the screen's centre by default)\n"
        "  --validate FILE...  load each scene or template file (and the templates, assets and\n"
        "                      layer names it uses) the way the game would, print every problem\n"
        "                      as FILE: /json/pointer: message, and exit 0 when all files are\n"
        "                      valid, 1 otherwise\n"
        "  --headless          play the scene with no window and a bot as the player, as fast as\n"
        "                      the CPU allows, choosing next level after a win and restart after\n"
        "                      a loss; prints one line per level and a summary:\n"
        "                        level <index>: <won|lost> score <score> frames <frames>\n"
        "                        <N> levels, <won> won, <frames> frames, <seconds> s simulated\n"
        "  --levels N          with --headless: levels to play (3)\n"
        "  --seed S            with --headless: seeds the game and the bot, any whole number from\n"
        "                      0 to 18446744073709551615 (1); the same seed plays the same course\n"
        "  --settings FILE     with --headless: keep stored settings in FILE (by default they\n"
        "                      live in memory and are gone after the run)\n"
        "  --trace FILE        with --headless: write every event as it is raised to FILE, one\n"
        "                      JSON object a line\n"
        "  --verbose           with --headless: print the game's information lines on stderr\n"
        "                      too (by default only its warnings and errors)\n"
        "\n"
        "Each option goes only with the modes it is listed for; one given to another mode, an\n"
        "unknown one, or one missing its value is refused before anything runs. Paths are\n"
        "echoed as given.\n"
        "\n"
        "Exit status: 0 done, 1 no window, a broken scene, or an unwritable screenshot, trace or\n"
        "settings file (checked before anything runs; a write that fails during a headless run\n"
        "stops it there), 2 bad options.");
}

// The content root a file belongs to (`contentRoot` when given), and the file's content path
// inside it; false when the file lies outside the root. The root is spelled the way the file was
// given where it can be, so that every line about the file names it exactly as typed.
bool LocateContent(const fs::path& file, const fs::path& contentRoot, fs::path& root, std::string& path) {
    std::error_code error;
    const fs::path found = contentRoot.empty() ? DirectoryContent::FindRoot(file) : contentRoot;
    const fs::path absoluteFile = fs::absolute(file, error);
    const fs::path absoluteRoot = fs::absolute(found, error);
    path = fs::relative(absoluteFile, absoluteRoot, error).generic_string();
    const std::string given = file.generic_string();
    if (!contentRoot.empty()) {
        root = contentRoot;
    } else if (given == path) {
        root = fs::path();
    } else if (given.ends_with("/" + path)) {
        root = given.substr(0, given.size() - path.size());
    } else {
        root = fs::proximate(found, error);
    }
    return !error && !path.empty() && path.rfind("..", 0) != 0;
}

// Validates each file against its content root, one library per root so that templates shared
// by several files are read once. True when every file is valid.
bool Validate(const std::vector<fs::path>& files, const fs::path& contentRoot) {
    sky::runner::RegisterGameTypes();
    std::map<fs::path, std::unique_ptr<ContentLibrary>> libraries;
    bool allValid = true;
    for (const fs::path& file : files) {
        fs::path root;
        std::string path;
        if (!LocateContent(file, contentRoot, root, path)) {
            std::printf("%s: /: not inside the content folder %s\n", file.c_str(), root.c_str());
            allValid = false;
            continue;
        }
        std::unique_ptr<ContentLibrary>& library = libraries[root];
        if (!library) {
            library = std::make_unique<ContentLibrary>(std::make_unique<DirectoryContent>(root));
        }
        const ProblemList problems = library->Validate(path);
        for (const std::string& line : problems.Lines()) {
            std::printf("%s\n", line.c_str());
        }
        if (problems.Empty()) {
            std::printf("%s: valid\n", file.c_str());
        }
        allValid = allValid && problems.Empty();
    }
    return allValid;
}

// The game's own scene once it exists, else the throwing range, in this source tree's content.
fs::path DefaultScene(const fs::path& contentRoot) {
    const fs::path content = contentRoot.empty() ? fs::path(SKY_DEFAULT_CONTENT_DIR) : contentRoot;
    const fs::path game = content / "scenes" / "game.json";
    return fs::exists(game) ? game : content / "scenes" / "Range.json";
}

bool ParseNumber(std::string_view text, long long& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

bool ParseUnsigned(std::string_view text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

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

// A whole number of at least 1 (frame counts, sizes, levels), with a ceiling far above any use.
bool ParseCount(std::string_view text, int& count) {
    long long number = 0;
    if (!ParseNumber(text, number) || number < 1 || number > 100'000'000) {
        return false;
    }
    count = static_cast<int>(number);
    return true;
}

bool ParseFrame(std::string_view text, std::vector<std::int64_t>& frames) {
    int frame = 0;
    if (!ParseCount(text, frame)) {
        return false;
    }
    frames.push_back(frame);
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "skythrow: %s (try --help)\n", message.c_str());
    return 2;
}

enum class Mode { Window, Validate, Help, Headless };

struct CommandLine {
    Mode mode = Mode::Window;
    fs::path contentRoot;
    // Empty: the default scene.
    fs::path scene;
    std::vector<fs::path> files;
    WindowRunOptions run;
    sky::runner::HeadlessRunOptions headless;
    // With --headless: the game's information lines too, not only its warnings and errors.
    bool verbose = false;
};

// The modes an option goes with, as bits.
constexpr unsigned InWindow = 1; // a window, or its screenshot
constexpr unsigned InHeadless = 2;
constexpr unsigned InValidate = 4;

unsigned ModeBit(Mode mode) {
    switch (mode) {
    case Mode::Headless:
        return InHeadless;
    case Mode::Validate:
        return InValidate;
    case Mode::Window:
    case Mode::Help:
        break;
    }
    return InWindow;
}

std::string ModesText(unsigned modes) {
    std::string text;
    for (const auto& [bit, name] :
         {std::pair{InWindow, "a window or --screenshot"}, std::pair{InHeadless, "--headless"},
          std::pair{InValidate, "--validate"}}) {
        if (modes & bit) {
            text += text.empty() ? "" : " or ";
            text += name;
        }
    }
    return text;
}

// One option: its name, the value it takes (empty: none), the modes it goes with, and how its
// value goes into the command line (false: not a value it takes, said as "<name> wants <wants>").
struct OptionSpec {
    std::string_view name;
    std::string_view value;
    unsigned modes;
    bool (*read)(CommandLine& line, std::string_view value);
    std::string_view wants;
};

constexpr unsigned Anywhere = InWindow | InHeadless | InValidate;

// NOTE: --headless and --validate choose the mode wherever they stand, so whether an option goes
// with the mode is checked once the whole line is read.
constexpr OptionSpec OPTIONS[] = {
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
    {"--content", "DIR", Anywhere,
     [](CommandLine& l, std::string_view v) {
         l.contentRoot = v;
         return true;
     },
     ""},
    {"--scene", "FILE", InWindow | InHeadless,
     [](CommandLine& l, std::string_view v) {
         l.scene = v;
         return true;
     },
     ""},
    {"--width", "N", InWindow,
     [](CommandLine& l, std::string_view v) { return ParseCount(v, l.run.window.width); },
     "a whole number of at least 1"},
    {"--height", "N", InWindow,
     [](CommandLine& l, std::string_view v) { return ParseCount(v, l.run.window.height); },
     "a whole number of at least 1"},
    {"--fullscreen", "", InWindow,
     [](CommandLine& l, std::string_view) {
         l.run.window.fullscreen = true;
         return true;
     },
     ""},
    {"--frames", "N", InWindow,
     [](CommandLine& l, std::string_view v) { return ParseCount(v, l.run.frames); },
     "a whole number of at least 1"},
    {"--screenshot", "FILE", InWindow,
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
    {"--levels", "N", InHeadless,
     [](CommandLine& l, std::string_view v) { return ParseCount(v, l.headless.levels); },
     "a whole number of at least 1"},
    {"--seed", "S", InHeadless,
     [](CommandLine& l, std::string_view v) { return ParseUnsigned(v, l.headless.seed); },
     "a whole number from 0 to 18446744073709551615"},
    {"--settings", "FILE", InHeadless,
     [](CommandLine& l, std::string_view v) {
         l.headless.settingsFile = v;
         return true;
     },
     ""},
    {"--trace", "FILE", InHeadless,
     [](CommandLine& l, std::string_view v) {
         l.headless.traceFile = v;
         return true;
     },
     ""},
    {"--verbose", "", InHeadless,
     [](CommandLine& l, std::string_view) {
         l.verbose = true;
         return true;
     },
     ""},
};

const OptionSpec* FindOption(std::string_view name) {
    for (const OptionSpec& spec : OPTIONS) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

// Reads the options into `line`; 0 when they make sense, else the exit status after saying why.
int Parse(int argc, char** argv, CommandLine& line) {
    std::vector<const OptionSpec*> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            line.mode = Mode::Help;
            return 0;
        }
        const OptionSpec* spec = FindOption(option);
        if (spec == nullptr) {
            if (line.mode == Mode::Validate && !option.empty() && option[0] != '-') {
                line.files.emplace_back(option);
                continue;
            }
            return Fail("unknown option '" + std::string(option) + "'");
        }
        std::string_view value;
        if (!spec->value.empty()) {
            if (i + 1 >= argc) {
                return Fail(std::string(option) + " needs a value: " + std::string(spec->value));
            }
            value = argv[++i];
        }
        if (!spec->read(line, value)) {
            return Fail(std::string(option) + " wants " + std::string(spec->wants));
        }
        given.push_back(spec);
    }
    for (const OptionSpec* spec : given) {
        if ((spec->modes & ModeBit(line.mode)) == 0) {
            return Fail(std::string(spec->name) + " only goes with " + ModesText(spec->modes));
        }
    }
    if (line.mode == Mode::Validate && line.files.empty()) {
        return Fail("--validate needs at least one file");
    }
    return 0;
}

// Whether a file can be created (or replaced) at `path`, tried out before any frame runs so a
// screenshot is not lost after the work; the reason when not.
std::string WhyUnwritable(const fs::path& path) {
    std::error_code error;
    const bool existed = fs::exists(path, error);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    if (!existed) {
        ::unlink(path.c_str());
    }
    return {};
}

// Plays the scene in a window (or writes its screenshot).
int PlayWindow(CommandLine& line) {
    const fs::path scene = line.scene.empty() ? DefaultScene(line.contentRoot) : line.scene;
    WindowRunOptions& run = line.run;
    if (!LocateContent(scene, line.contentRoot, run.contentRoot, run.scene)) {
        std::fprintf(stderr, "%s: /: not inside the content folder %s\n", scene.c_str(),
                     run.contentRoot.c_str());
        return 1;
    }
    if (!run.screenshotPath.empty()) {
        if (const std::string why = WhyUnwritable(run.screenshotPath); !why.empty()) {
            std::fprintf(stderr, "skythrow: cannot write the screenshot %s: %s\n", run.screenshotPath.c_str(),
                         why.c_str());
            return 1;
        }
        run.window.hidden = true;
        run.frames = run.frames > 0 ? run.frames : 1;
    }
    sky::runner::RegisterGameTypes();
    return RunWindow(run);
}

// Plays the levels with the bot and prints their course.
int PlayHeadless(CommandLine& line) {
    const fs::path scene = line.scene.empty() ? DefaultScene(line.contentRoot) : line.scene;
    sky::runner::HeadlessRunOptions& run = line.headless;
    if (!LocateContent(scene, line.contentRoot, run.contentRoot, run.scene)) {
        std::fprintf(stderr, "%s: /: not inside the content folder %s\n", scene.c_str(),
                     run.contentRoot.c_str());
        return 1;
    }
    // The course is on stdout; of the game's own log only what went wrong, unless asked.
    std::optional<LogFilter> quiet;
    if (!line.verbose) {
        quiet.emplace(LogLevel::Warning);
    }
    return sky::runner::RunHeadless(run, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    if (const int status = Parse(argc, argv, line); status != 0) {
        return status;
    }
    switch (line.mode) {
    case Mode::Help:
        PrintHelp();
        return 0;
    case Mode::Headless:
        return PlayHeadless(line);
    case Mode::Validate:
        return Validate(line.files, line.contentRoot) ? 0 : 1;
    case Mode::Window:
        break;
    }
    return PlayWindow(line);
}
