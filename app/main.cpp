// skythrow: the game's entry point. Parses the options, then runs a scene in a window (the
// default), writes a screenshot of one, plays it with a bot and no window (--headless), checks
// content files (--validate) or reads analytics files back (--stats).
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "platform/backend/SessionRecord.h"
#include "platform/backend/window/WindowRun.h"
#include "platform/core/Log.h"
#include "platform/scenefile/ContentLibrary.h"
#include "runner/BalanceRun.h"
#include "runner/EventTrace.h"
#include "runner/GameTypes.h"
#include "runner/HeadlessRun.h"
#include "runner/ReplayRun.h"
#include "runner/StatsReport.h"

namespace {

using namespace sky::platform;
using sky::app::CommandLine;
using sky::app::Mode;
namespace fs = std::filesystem;

// Adjacent literals join into one string, and puts adds the last line break. The text is kept by
// hand: a new row in the option table, or a changed default such as the (720) for --width, does
// not show up here until it is written in as well.
void PrintHelp() {
    std::puts(
        "usage: skythrow [--scene FILE] [--content DIR] [--width N] [--height N] [--fullscreen]\n"
        "                [--analytics FILE]\n"
        "       skythrow --screenshot FILE [--frames N] [--press FRAME] [--release FRAME] [--pointer X,Y]\n"
        "       skythrow --validate [--content DIR] FILE...\n"
        "       skythrow --headless [--levels N] [--seed S] [--scene FILE] [--settings FILE] [--trace FILE]\n"
        "                          [--bot-error FRAMES] [--bot-reaction SECONDS] [--bot-targets] "
        "[--verbose]\n"
        "                          [--profile] [--analytics FILE]\n"
        "       skythrow --balance [--seeds N] [--first-seed S] [--levels M] [--jobs J] [--csv FILE]\n"
        "                          [--svg FILE] [--scene FILE] [--bot-error FRAMES] [--bot-reaction "
        "SECONDS]\n"
        "                          [--bot-targets] [--analytics FILE]\n"
        "       skythrow --record FILE [--seed S] [--trace FILE] [window options]\n"
        "       skythrow --replay FILE [--headless] [--trace FILE] [--scene FILE] [--profile]\n"
        "       skythrow --stats FILE... [--csv FILE]\n"
        "\n"
        "A single-player 3D throwing game. With no options it opens a 720 x 1280 window on the\n"
        "loading screen (content/scenes/Loading.json), which loads the game's scene\n"
        "(content/scenes/SampleScene.json) and goes on to it once it is ready; --screenshot starts\n"
        "there too. --headless plays the game's scene directly, with no loading screen.\n"
        "\n"
        "  --help              show this text\n"
        "  --scene FILE        the scene file to play instead of the default one; the window\n"
        "                      then starts with it, not with the loading screen\n"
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
        "                      0 to 18446744073709551615 (1); the same seed plays the same course;\n"
        "                      with a window: seeds the game (a fixed seed unless given)\n"
        "  --settings FILE     with --headless: keep stored settings in FILE (by default they\n"
        "                      live in memory and are gone after the run)\n"
        "  --trace FILE        with --headless, a window or --replay: write every event as it is\n"
        "                      raised to FILE, one JSON object a line\n"
        "  --verbose           with --headless or --balance: print the game's information lines on stderr\n"
        "                      too (by default only its warnings and errors)\n"
        "  --profile           with --headless or --replay (in a window too): after the run, the\n"
        "                      mean time per frame of each phase of the world's step, physics split\n"
        "                      into Bullet's step and the engine's work around it\n"
        "  --bot-error FRAMES  with --headless or --balance: the bot's aim error, drawn evenly from\n"
        "                      minus to plus this many frames of holding (8)\n"
        "  --bot-reaction SECONDS\n"
        "                      with --headless or --balance: the bot's pause after each throw before\n"
        "                      it looks for the next, one number or MIN,MAX drawn evenly (0.25,0.75)\n"
        "  --bot-targets       with --headless or --balance: before each gate the bot throws at what\n"
        "                      the section offers to score on in its lane (enemies, barrels, bombs;\n"
        "                      at most 4 throws a section), as a player out for points does\n"
        "  --balance           play seeds 1 to N of the scene headless, each until it has won M\n"
        "                      levels (a level lost 10 times in a row ends the seed), and print a\n"
        "                      row per level: seeds, attempts, win rate, first-try win rate, median\n"
        "                      and 90th-percentile length, losses to opponents, to misses and\n"
        "                      otherwise, median score, coins; progress goes to stderr\n"
        "  --seeds N           with --balance: seeds to play (100)\n"
        "  --first-seed S      with --balance: the first seed played (1); seeds S to S+N-1 are played\n"
        "  --levels M          with --balance: levels each seed plays to the win (30)\n"
        "  --jobs J            with --balance: processes playing at once (the machine's cores); the\n"
        "                      report is the same for any J\n"
        "  --csv FILE          with --balance or --stats: write the rows as CSV too\n"
        "  --svg FILE          with --balance: write a chart of win rate and median length by level\n"

        "  --record FILE       with a window: write the seed, the scene, the stored settings it\n"
        "                      starts from and every input event with its frame to FILE\n"
        "  --analytics FILE    with a window, --headless or --balance: append the game's level\n"
        "                      reports (start with its level index, finish with won and score,\n"
        "                      game times) to FILE as JSON lines; a window played by hand does so\n"
        "                      by default, in analytics.jsonl beside the stored settings, unless\n"
        "                      \"Share play statistics\" is off in the settings panel; --headless\n"
        "                      leaves out the wall-clock time, so a seed writes the same file\n"
        "  --stats FILE...     read analytics files and print per level index the starts,\n"
        "                      finishes, wins, win rate (wins per start), median and\n"
        "                      90th-percentile time from start to finish, and median score;\n"
        "                      damaged lines are counted and named as FILE:LINE, never fatal\n"
        "  --replay FILE       play a recorded session again, frame for frame, in a window (its\n"
        "                      input replaces the player's) or with --headless; a file of another\n"
        "                      scene, a newer format or with a damaged line is refused\n"
        "\n"
        "Each option goes only with the modes it is listed for; one given to another mode, an\n"
        "unknown one, or one missing its value is refused before anything runs. Paths are\n"
        "echoed as given.\n"
        "\n"
        "Exit status: 0 done, 1 no window, a broken scene, an unwritable screenshot, trace or\n"
        "settings file, or with --headless an unwritable analytics file (checked before anything\n"
        "runs; a write of the trace or the settings that fails during a headless run stops it\n"
        "there; one of the analytics is kept for the next report), or with --stats a file that\n"
        "cannot be read, 2 bad options.");
}

// The game's sound clips: the build writes them into `sounds` beside the executable.
fs::path SoundFolder() {
    // Asks Linux for the path of the running program, so the clips are found whatever folder the
    // game is started from. If the link cannot be read, `sounds` is looked for in the current
    // folder instead.
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return (error ? fs::path(".") : executable.parent_path()) / "sounds";
}

// The content root a file belongs to (`contentRoot` when given), and the file's content path
// inside it; false when the file lies outside the root. The root is spelled the way the file was
// given where it can be, so that every line about the file names it exactly as typed.
bool LocateContent(const fs::path& file, const fs::path& contentRoot, fs::path& root, std::string& path) {
    std::error_code error;
    // A root that was given is taken as it is; otherwise it is searched for from the file itself.
    const fs::path found = contentRoot.empty() ? DirectoryContent::FindRoot(file) : contentRoot;
    // Both are made absolute before they are compared, so a relative file and an absolute root, or
    // the reverse, still give a proper relative path. generic_string then keeps forward slashes,
    // the form the suffix test below relies on.
    const fs::path absoluteFile = fs::absolute(file, error);
    const fs::path absoluteRoot = fs::absolute(found, error);
    path = fs::relative(absoluteFile, absoluteRoot, error).generic_string();
    const std::string given = file.generic_string();
    if (!contentRoot.empty()) {
        // The three cases after this one are for a root that was found, not given, and they
        // recover the spelling the user typed. From inside the content folder, "scenes/Range.json"
        // equals its content path, so the root is the empty path.
        root = contentRoot;
    } else if (given == path) {
        root = fs::path();
    } else if (given.ends_with("/" + path)) {
        // Cuts the content path off the end of what was typed: "content/scenes/Range.json" has 25
        // characters and "scenes/Range.json" 17, so the first 8, "content/", remain. Putting root
        // and path together again gives back exactly the text typed.
        root = given.substr(0, given.size() - path.size());
    } else {
        // Reached when the typed text does not end in the content path, for example when it goes
        // through a symbolic link or has a ".." in the middle. The root is then spelled relative
        // to the current folder where possible.
        root = fs::proximate(found, error);
    }
    // A relative path that starts with ".." climbs out of the root, so the file lies outside it.
    // The root is filled in even when this is false, because the callers name it in their message.
    return !error && !path.empty() && path.rfind("..", 0) != 0;
}

// LocateContent for the scene a mode plays, saying on stderr when it lies outside its folder.
bool LocateScene(const fs::path& scene, const fs::path& contentRoot, fs::path& root, std::string& path) {
    // Callers pass fields of their run options as root and path, so a success fills in both places
    // the run reads its scene from. The message has the same FILE: /pointer: form as the lines
    // --validate prints, with "/" standing for the whole file.
    if (LocateContent(scene, contentRoot, root, path)) {
        return true;
    }
    std::fprintf(stderr, "%s: /: not inside the content folder %s\n", scene.c_str(), root.c_str());
    return false;
}

// The runs print their course on stdout; of the game's own log `quiet` lets through only what
// went wrong, unless asked for all of it.
void QuietUnless(bool verbose, std::optional<LogFilter>& quiet) {
    // The filter is built inside the caller's optional, so it lives until the caller returns and
    // covers the whole run. A filter local to this function would be gone before the first frame.
    // With verbose the optional stays empty.
    if (!verbose) {
        quiet.emplace(LogLevel::Warning);
    }
}

// Validates each file against its content root, one library per root so that templates shared
// by several files are read once. True when every file is valid.
bool Validate(const std::vector<fs::path>& files, const fs::path& contentRoot) {
    // Comes before the first library is made, so the game's types are registered by the time any
    // file is checked.
    sky::runner::RegisterGameTypes();
    std::map<fs::path, std::unique_ptr<ContentLibrary>> libraries;
    bool allValid = true;
    for (const fs::path& file : files) {
        fs::path root;
        std::string path;
        if (!LocateContent(file, contentRoot, root, path)) {
            // Goes to stdout with the other results, unlike LocateScene's message, because here
            // the list of problems is the output. The loop goes on, so one misplaced file does not
            // hide the problems of those after it.
            std::printf("%s: /: not inside the content folder %s\n", file.c_str(), root.c_str());
            allValid = false;
            continue;
        }
        // operator[] adds an empty pointer for a root not met before, and the reference lets the
        // next lines fill that very slot. The key is the root as LocateContent spelled it, so the
        // same folder spelled in two ways gets two libraries; the results are the same, only the
        // sharing is lost.
        std::unique_ptr<ContentLibrary>& library = libraries[root];
        if (!library) {
            library = std::make_unique<ContentLibrary>(std::make_unique<DirectoryContent>(root));
        }
        const ProblemList problems = library->Validate(path);
        for (const std::string& line : problems.Lines()) {
            std::printf("%s\n", line.c_str());
        }
        // A file with problems gets its problem lines and no verdict of its own; "valid" is
        // printed only when the list is empty.
        if (problems.Empty()) {
            std::printf("%s: valid\n", file.c_str());
        }
        allValid = allValid && problems.Empty();
    }
    return allValid;
}

// The content folder files are found in when no --scene names one: --content, else this source
// tree's.
fs::path DefaultContent(const fs::path& contentRoot) {
    // The fallback is a macro fixed when the program is compiled, so the build has to define it.
    // It is used only to find a default scene: a scene named with --scene has its root worked out
    // by LocateContent.
    return contentRoot.empty() ? fs::path(SKY_DEFAULT_CONTENT_DIR) : contentRoot;
}

// The game's own scene once it exists, else the throwing range: what --headless plays.
fs::path DefaultScene(const fs::path& contentRoot) {
    const fs::path content = DefaultContent(contentRoot);
    // Only the game's own scene is tested for. When it is absent the path of Range.json is
    // returned without a look, and a missing file shows up when the run tries to load it.
    const fs::path game = content / "scenes" / "SampleScene.json";
    return fs::exists(game) ? game : content / "scenes" / "Range.json";
}

// The window opens on the loading screen, which loads the game's scene by name; a content folder
// without one opens on the game's scene directly.
fs::path DefaultWindowScene(const fs::path& contentRoot) {
    // Also what a headless replay starts from, so that it picks the same scene as the window in
    // which the session was recorded. A change here has to suit both.
    const fs::path loading = DefaultContent(contentRoot) / "scenes" / "Loading.json";
    return fs::exists(loading) ? loading : DefaultScene(contentRoot);
}

// Whether a file can be created (or replaced) at `path`, tried out before any frame runs so a
// screenshot is not lost after the work; the reason when not.
std::string WhyUnwritable(const fs::path& path) {
    std::error_code error;
    // Asked before the open below, which creates the file: afterwards there would be no telling a
    // file that was already there from the one this test made.
    const bool existed = fs::exists(path, error);
    // Leaves out O_TRUNC on purpose: an existing file is opened for writing but keeps its
    // contents, so an old screenshot survives if the run fails later.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // errno is read straight after the failed open, before another call can change it. The
        // text is never empty, which is how the caller tells a failure from success.
        return std::strerror(errno);
    }
    ::close(fd);
    // Removes only the empty file this test created, so a run that stops early leaves nothing
    // behind.
    if (!existed) {
        ::unlink(path.c_str());
    }
    return {};
}

// Plays the scene in a window (or writes its screenshot).
int PlayWindow(CommandLine& line) {
    const fs::path scene = line.scene.empty() ? DefaultWindowScene(line.contentRoot) : line.scene;
    WindowRunOptions& run = line.run;
    if (!LocateScene(scene, line.contentRoot, run.contentRoot, run.scene)) {
        return 1;
    }
    // Declared out here and not inside the if, because run.replay keeps a pointer to it that
    // RunWindow uses long after that block has ended.
    SessionRecord session;
    if (!line.replayFile.empty()) {
        // The empty fourth field is the trace file. PlayHeadless hands its trace to the replay
        // there; a window writes its trace through beforeScene further down, with or without a
        // replay.
        sky::runner::ReplayRunOptions replay{run.contentRoot, run.scene, line.replayFile, {}};
        if (!sky::runner::LoadSession(replay, session, std::cerr)) {
            return 1;
        }
        run.replay = &session;
        // The window the session was played in, unless asked for another.
        run.window.width = line.windowSizeGiven ? run.window.width : session.header.screen.width;
        run.window.height = line.windowSizeGiven ? run.window.height : session.header.screen.height;
        // --frames can shorten a replay but not run past its end. For a session of 600 frames,
        // --frames 200 plays 200, --frames 900 plays 600, and without the option all 600 are
        // played. The 64-bit min compares before anything is narrowed to an int.
        run.frames = run.frames > 0 ? std::min<std::int64_t>(run.frames, session.frames)
                                    : static_cast<int>(session.frames);
    }
    // Comes after the replay block, so a screenshot of a replay without --frames shows the
    // session's last frame, the count being set already. Only a run with no count at all falls
    // back to a single frame.
    if (!run.screenshotPath.empty()) {
        if (const std::string why = WhyUnwritable(run.screenshotPath); !why.empty()) {
            std::fprintf(stderr, "skythrow: cannot write the screenshot %s: %s\n", run.screenshotPath.c_str(),
                         why.c_str());
            return 1;
        }
        run.window.hidden = true;
        run.frames = run.frames > 0 ? run.frames : 1;
    }
    // Must outlive RunWindow: the callback below captures it by reference and the EventTrace
    // writes to it during the run. Opening it here also refuses an unwritable path before a window
    // appears.
    std::ofstream traceFile;
    if (!line.windowTrace.empty()) {
        traceFile.open(line.windowTrace, std::ios::binary | std::ios::trunc);
        if (!traceFile.is_open()) {
            std::fprintf(stderr, "skythrow: cannot write the trace file %s\n", line.windowTrace.c_str());
            return 1;
        }
        // Called with the world before its scene is there, going by the hook's name and place in
        // the options, so the trace can hear the first events. Returning it as shared_ptr<void>
        // lets the window run hold it without knowing its type; the events are written for as long
        // as that pointer is kept.
        run.beforeScene = [&traceFile](World& world) -> std::shared_ptr<void> {
            return std::make_shared<sky::runner::EventTrace>(world, traceFile);
        };
    }
    run.recordPath = line.recordFile;
    run.soundFolder = SoundFolder();
    sky::platform::StepProfile profile;
    // The option is stored with the headless ones even for a window. A null pointer stands for no
    // profile, and the test after the run relies on it too; the object itself sits in this
    // function, so it outlasts the run.
    run.profile = line.headless.profile ? &profile : nullptr;
    sky::runner::RegisterGameTypes();
    const int status = RunWindow(run);
    // A failed run prints no profile, since its means would cover frames that never ran or only
    // some of them.
    if (status == 0 && run.profile != nullptr) {
        sky::runner::WriteStepProfile(profile, std::cout);
    }
    // A stream's error state sticks, so this one test catches a write that failed at any point of
    // the run as well as the last flush. A disk that fills up halfway turns an otherwise
    // successful run into status 1.
    if (traceFile.is_open() && !traceFile.flush()) {
        std::fprintf(stderr, "skythrow: writing the trace file %s failed: the trace is incomplete\n",
                     line.windowTrace.c_str());
        return 1;
    }
    return status;
}

// Plays the levels with the bot and prints their course, or replays a session with no window.
int PlayHeadless(CommandLine& line) {
    // A session was recorded in a window, which opens on the loading screen unless told otherwise.
    const bool replaying = !line.replayFile.empty();
    // A scene that was named wins in both cases. Otherwise a replay must begin where the recording
    // began, on the loading screen, while a bot run skips it and goes straight to the game's
    // scene.
    const fs::path scene = !line.scene.empty() ? line.scene
                           : replaying         ? DefaultWindowScene(line.contentRoot)
                                               : DefaultScene(line.contentRoot);
    sky::runner::HeadlessRunOptions& run = line.headless;
    if (!LocateScene(scene, line.contentRoot, run.contentRoot, run.scene)) {
        return 1;
    }
    // Has to be declared here, ahead of both runs, so that the filter is still in place while
    // either of them works and is lifted on return.
    std::optional<LogFilter> quiet;
    QuietUnless(line.verbose, quiet);
    if (replaying) {
        // Only the scene, the session, the trace and the profile go along. The seed, settings and
        // bot options have no place in a replay; ParseCommandLine has already refused them beside
        // --replay.
        const sky::runner::ReplayRunOptions replay{run.contentRoot, run.scene, line.replayFile, run.traceFile,
                                                   run.profile};
        return sky::runner::RunReplay(replay, std::cout, std::cerr);
    }
    return sky::runner::RunHeadless(run, std::cout, std::cerr);
}

// Plays many seeds headless and prints the balancing report.
int PlayBalance(CommandLine& line) {
    // Starts from the same default as a headless bot run, never from the loading screen, so both
    // modes measure the same scene.
    const fs::path scene = line.scene.empty() ? DefaultScene(line.contentRoot) : line.scene;
    sky::runner::BalanceOptions& run = line.balance;
    if (!LocateScene(scene, line.contentRoot, run.contentRoot, run.scene)) {
        return 1;
    }
    std::optional<LogFilter> quiet;
    // The report goes to stdout and the progress to stderr, where the game's information lines
    // would drown it; with --verbose they are let through.
    QuietUnless(line.verbose, quiet);
    return sky::runner::RunBalance(run, std::cout, std::cerr);
}

} // namespace

int main(int argc, char** argv) {
    CommandLine line;
    // A bad command line has already been explained on stderr, so its status 2 is passed on
    // without another word. --help comes back as 0 with its own mode and is dealt with in the
    // switch.
    if (const int status = ParseCommandLine(argc, argv, line, std::cerr); status != 0) {
        return status;
    }
    switch (line.mode) {
    case Mode::Help:
        PrintHelp();
        return 0;
    case Mode::Headless:
        return PlayHeadless(line);
    case Mode::Balance:
        return PlayBalance(line);
    case Mode::Validate:
        // Turns the verdict into an exit status, so a script can check content files without
        // reading the output.
        return Validate(line.files, line.contentRoot) ? 0 : 1;
    case Mode::Stats:
        return sky::runner::RunStats(line.stats, std::cout, std::cerr);
    case Mode::Window:
        // The window is the default mode and leaves the switch to be played below, which also
        // gives the function a return on every path.
        break;
    }
    return PlayWindow(line);
}
