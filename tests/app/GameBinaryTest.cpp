// The skythrow executable as a player or a CI script meets it: a screenshot of the default
// scene written with no display, the loading screen the window starts on, the one-line answer
// when no display can be opened, the options --help lists and the values it turns down, the
// headless runner's course of the default scene, and every scene and template the game ships
// loading cleanly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <stb_image.h>

#include "GameBinary.h"

namespace sky::testing {
namespace {

namespace fs = std::filesystem;

TEST(GameBinary, AScreenshotOfTheDefaultSceneIsAPortraitPngWithSomethingOnIt) {
    const std::string png = (fs::path(::testing::TempDir()) / "skythrow_default.png").string();
    // A picture left by an earlier run must not pass for this one's.
    fs::remove(png);
    const Outcome run = RunGame("SDL_VIDEODRIVER=offscreen", "--screenshot " + png + " --frames 120");
    ASSERT_EQ(run.status, 0) << run.err;

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so each pixel is four
    // bytes below; `channels` only receives the file's own count.
    stbi_uc* pixels = stbi_load(png.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "not a readable PNG: " << png;
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    int differing = 0;
    // Pixel 0 is the reference, so the count starts at 1. A frame of one flat colour gives 0,
    // while 720 x 1280 is 921600 pixels, so more than 92160 of them must differ.
    for (int i = 1; i < width * height; ++i) {
        differing += std::equal(pixels + i * 4, pixels + i * 4 + 4, pixels) ? 0 : 1;
    }
    stbi_image_free(pixels);
    EXPECT_GT(differing, width * height / 10) << "more than a tenth of the frame differs from its corner";
}

// The pixels of a PNG the game wrote; empty if it is not a readable PNG.
std::vector<stbi_uc> ReadPng(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return {};
    }
    // The size is widened before multiplying so that the product is not worked out in int. The
    // copy lets stb's buffer be freed here; width and height are not handed back, so callers
    // compare frames by their bytes alone.
    std::vector<stbi_uc> copy(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return copy;
}

// Mid-load (the loading screen asks for the game's scene a second in, and it takes a few frames
// to build), the window with no --scene draws exactly what it draws with the loading scene, and
// --scene starts with the scene it names instead.
TEST(GameBinary, TheWindowStartsOnTheLoadingScreenUnlessASceneIsGiven) {
    const std::string content = SKY_CONTENT_DIR;
    // The order matters: the checks at the end take the frames by index, 0 for no --scene, 1 for
    // the loading scene and 2 for the game's scene.
    const struct {
        const char* name;
        std::string scene;
    } rows[] = {
        {"default", ""},
        {"loading", " --scene " + content + "/scenes/Loading.json"},
        {"game", " --scene " + content + "/scenes/SampleScene.json"},
    };
    std::vector<std::vector<stbi_uc>> frames;
    for (const auto& row : rows) {
        const std::string png =
            (fs::path(::testing::TempDir()) / ("skythrow_start_" + std::string(row.name) + ".png")).string();
        const Outcome run =
            RunGame("SDL_VIDEODRIVER=offscreen", "--screenshot " + png + " --frames 64" + row.scene);
        // Ends the test at the first failed run, so the three frames indexed after the loop are
        // there.
        ASSERT_EQ(run.status, 0) << row.name << ": " << run.err;
        frames.push_back(ReadPng(png));
        ASSERT_FALSE(frames.back().empty()) << row.name << ": not a readable PNG";
    }
    EXPECT_TRUE(frames[0] == frames[1]) << "with no --scene the window starts on the loading screen";
    EXPECT_FALSE(frames[0] == frames[2]) << "--scene starts with the scene it names";
}

TEST(GameBinary, WithoutADisplayItSaysSoInOneLineAndSuggestsWhatWorks) {
    // RunGame puts this text straight after `env`, so -u takes both display variables out of the
    // child's environment. Naming the x11 driver then leaves SDL no display to open.
    const Outcome run = RunGame("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--frames 1");
    EXPECT_EQ(run.status, 1);
    // Lines the game itself wrote (the display libraries may add their own).
    int gameLines = 0;
    std::size_t from = 0;
    // Steps from newline to newline, with `from` at the start of the current line. The 9 is the
    // length of "skythrow:", so only lines beginning with it count.
    for (std::size_t end; (end = run.err.find('\n', from)) != std::string::npos; from = end + 1) {
        gameLines += run.err.compare(from, 9, "skythrow:") == 0 ? 1 : 0;
    }
    EXPECT_EQ(gameLines, 1) << run.err;
    EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << run.err;
}

TEST(GameBinary, HelpListsEveryOptionAndBadValuesExit2) {
    const Outcome help = RunGame("", "--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option :
         {"--scene",      "--content",   "--width",    "--height",    "--fullscreen",   "--frames",
          "--screenshot", "--press",     "--release",  "--pointer",   "--validate",     "--headless",
          "--levels",     "--seed",      "--settings", "--trace",     "--balance",      "--seeds",
          "--jobs",       "--csv",       "--svg",      "--bot-error", "--bot-reaction", "--record",
          "--replay",     "--analytics", "--stats"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }
    // Each complaint only has to occur somewhere in the error output. 18446744073709551616 is
    // 2^64, one more than an unsigned 64-bit number can hold, so that seed must be refused, not
    // wrapped round to 0.
    const struct {
        const char* arguments;
        const char* complaint;
    } rows[] = {
        {"--frames none", "--frames"},
        {"--headless --levels 0", "--levels"},
        {"--headless --levels many", "--levels"},
        {"--headless --seed -1", "--seed"},
        {"--headless --seed 18446744073709551616", "--seed"},
        {"--headless --seed", "--seed"},
        {"--levels 2", "only goes with --headless"},
        {"--screenshot x.png --settings s.json", "only goes with --headless"},
        {"--screenshot x.png --profile", "only goes with --headless"},
        {"--balance --seeds 0", "--seeds"},
        {"--balance --bot-reaction fast", "--bot-reaction"},
        {"--balance --record s.jsonl", "only goes with a window"},
        {"--validate x.json --settings s.json", "only goes with --headless"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        const Outcome wrong = RunGame("", row.arguments);
        // Status 2 stands for a command line the game turns down; the tests for a missing display
        // or an unwritable file expect 1.
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_NE(wrong.err.find(row.complaint), std::string::npos) << wrong.err;
    }
}

TEST(GameBinary, OptionsMissingTheirValueOrOutsideTheirModeAreRefusedBeforeAnythingRuns) {
    // These complaints must open the error output, so nothing may be printed before them. --frames
    // with --headless is tried in both orders and must get the same answer, so an option cannot be
    // judged before the whole command line is read.
    const struct {
        const char* arguments;
        const char* complaint;
    } rows[] = {
        {"--headless --trace", "skythrow: --trace needs a value: FILE"},
        {"--scene", "skythrow: --scene needs a value: FILE"},
        {"--headless --seed 3 --settings", "skythrow: --settings needs a value: FILE"},
        {"--headless --frames 3", "skythrow: --frames only goes with a window or --screenshot"},
        {"--frames 3 --headless", "skythrow: --frames only goes with a window or --screenshot"},
        {"--headless --screenshot x.png", "skythrow: --screenshot only goes with a window or --screenshot"},
        {"--headless --width 300", "skythrow: --width only goes with a window"},
        {"--validate --scene a.json b.json",
         "skythrow: --scene only goes with a window or --screenshot or --headless"},
        {"--validate --levels 3 a.json", "skythrow: --levels only goes with --headless"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.arguments);
        const Outcome wrong = RunGame("", row.arguments);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.out, "");
        EXPECT_TRUE(wrong.err.starts_with(row.complaint)) << wrong.err;
    }

    // Without any display a window would fail to open: the screenshot's folder is checked first.
    const fs::path nowhere = fs::path(::testing::TempDir()) / "skythrow_no_such_folder" / "shot.png";
    const Outcome shot =
        RunGame("-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "--screenshot " + nowhere.string());
    // The options themselves are well formed, so this is status 1, not 2. The exact text shows
    // that the folder was the only complaint and the missing display was never reached.
    EXPECT_EQ(shot.status, 1);
    EXPECT_EQ(shot.err,
              "skythrow: cannot write the screenshot " + nowhere.string() + ": No such file or directory\n");
}

TEST(GameBinary, FilesAreNamedInItsLinesExactlyAsTheyWereGiven) {
    const fs::path folder = fs::path(::testing::TempDir()) / "skythrow_as_given";
    // Nothing removes this folder afterwards, so both steps must work when it is already there:
    // create_directories accepts that, and the copy overwrites.
    fs::create_directories(folder / "scenes");
    fs::copy_file(fs::path(SKY_CONTENT_DIR) / "layers.json", folder / "layers.json",
                  fs::copy_options::overwrite_existing);
    std::ofstream(folder / "scenes" / "bad.json")
        << R"({"kind": "scene", "entities": [{"name": "x", "components": [{"type": "Nope"}]}]})";
    // The path keeps its "." and ".." because joining paths does not normalise them. It names the
    // same file as scenes/bad.json, so a game that tidied the path before printing it would fail
    // the check below.
    const std::string spelled = (folder / "." / "scenes" / ".." / "scenes" / "bad.json").string();
    const Outcome validated = RunGame("", "--validate " + spelled);
    EXPECT_EQ(validated.status, 1);
    // The problem sits at the component's "type", since no type is called "Nope". Validation
    // reports on the standard output, while the headless run below reports on the error output.
    EXPECT_TRUE(validated.out.starts_with(spelled + ": /entities/0/components/0/type: ")) << validated.out;

    // The file does not exist, so there is no place inside it to point at and the line carries "/"
    // alone.
    const std::string missing = (folder / "." / "scenes" / "none.json").string();
    const Outcome headless = RunGame("", "--headless --scene " + missing);
    EXPECT_EQ(headless.status, 1);
    EXPECT_TRUE(headless.err.starts_with(missing + ": /: ")) << headless.err;
}

TEST(GameBinary, TheHeadlessRunnerPlaysTheSameCourseForTheSameSeed) {
    const Outcome first = RunGame("", "--headless --levels 5 --seed 1");
    ASSERT_EQ(first.status, 0) << first.err;
    const Outcome second = RunGame("", "--headless --levels 5 --seed 1");
    EXPECT_EQ(second.status, 0) << second.err;
    // Byte for byte the same, so nothing that varies between runs, such as a time taken, may be
    // printed on the standard output.
    EXPECT_EQ(first.out, second.out);
    // Five level lines and the summary, nothing else on the standard output.
    std::vector<std::string> lines;
    std::istringstream stream(first.out);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    // Must stop the test on failure: the lines are indexed from 0 to 5 below.
    ASSERT_EQ(lines.size(), 6u) << first.out;
    for (int i = 0; i < 5; ++i) {
        // rfind with position 0 can only match at the start, so this asks whether the line begins
        // with "level ".
        EXPECT_EQ(lines[i].rfind("level ", 0), 0u) << lines[i];
    }
    EXPECT_EQ(lines[5].rfind("5 levels, ", 0), 0u) << lines[5];

    // A trace it cannot write stops it before it plays.
    const fs::path nowhere = fs::path(::testing::TempDir()) / "skythrow_no_such_folder" / "trace.jsonl";
    const Outcome unwritable = RunGame("", "--headless --trace " + nowhere.string());
    // The empty output shows that no level was played before the trace file was found unwritable.
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.out, "");
    EXPECT_NE(unwritable.err.find("trace"), std::string::npos) << unwritable.err;
}

TEST(GameBinary, EverySceneAndTemplateUnderContentValidates) {
    // Assets are checked where a scene or template uses them.
    std::string files;
    int count = 0;
    for (const char* folder : {"scenes", "templates"}) {
        // Looks only at files directly in each folder; subfolders are not entered.
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SKY_CONTENT_DIR) / folder)) {
            if (entry.path().extension() == ".json") {
                // Each path brings its own leading space, so the list can follow --validate
                // directly and one run checks every file.
                files.append(" ").append(entry.path().string());
                ++count;
            }
        }
    }
    // Keeps the test from passing with few or no files found, when there would be little to
    // validate.
    ASSERT_GE(count, 8);
    const Outcome outcome = RunGame("", std::string("--validate").append(files));
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    // A clean run prints one line per file, so a file that was skipped without a word shows up as
    // a missing line.
    EXPECT_EQ(static_cast<int>(std::count(outcome.out.begin(), outcome.out.end(), '\n')), count)
        << outcome.out;
}

} // namespace
} // namespace sky::testing
