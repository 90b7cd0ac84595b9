// Recording a session and playing it again: a scripted window session of two levels replays
// headless with the same trace, line for line, and a session file that is damaged, newer than
// the game or from another scene is refused with the file and the line that gave it away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "GameBinary.h"
#include "platform/backend/ReplayTextEdits.h"
#include "platform/backend/SessionRecord.h"
#include "platform/backend/SessionRecorder.h"
#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "runner/ReplayRun.h"

namespace sky::testing {
namespace {

namespace fs = std::filesystem;
using namespace platform;

fs::path TestFolder() {
    const fs::path folder = fs::path(::testing::TempDir()) / "skythrow_sessions" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder);
    return folder;
}

TEST(SessionReplay, AWindowSessionOfTwoLevelsReplaysHeadlessWithTheSameTrace) {
    const fs::path folder = TestFolder();
    const fs::path session = folder / "session.jsonl";
    const fs::path windowTrace = folder / "window.jsonl";
    const fs::path replayTrace = folder / "replay.jsonl";
    // A tap every 40 frames where the start screen's PLAY and the death screen's Restart sit
    // (the middle, a third of the way up): it starts the level, throws short (and misses) while
    // the opponents race, and restarts once they have won. The opponents take about 2,700 frames
    // over the first level's seven sections, so two of its attempts fit in 6,000.
    std::string taps;
    for (int frame = 30; frame < 6000; frame += 40) {
        taps += " --press " + std::to_string(frame) + " --release " + std::to_string(frame + 1);
    }
    const Outcome played = RunGame("SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1",
                                   "--frames 6000 --width 180 --height 320 --pointer 90,110" + taps +
                                       " --record " + session.string() + " --trace " + windowTrace.string() +
                                       " --screenshot " + (folder / "last.png").string());
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string window = Slurp(windowTrace);
    const int decided =
        Count(window, "\"event\": \"GameOver\"") + Count(window, "\"event\": \"SectionCompleted\"");
    ASSERT_GE(decided, 2) << "the script must last two levels";
    const std::string recorded = Slurp(session);
    EXPECT_EQ(Count(recorded, "\"input\": \"ButtonDown\""), 150);
    EXPECT_EQ(Count(recorded, "\"end\": true"), 1);

    const Outcome replayed =
        RunGame("", "--headless --replay " + session.string() + " --trace " + replayTrace.string());
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out.rfind("replayed 6000 frames of " + session.string() + ", 450 input events", 0), 0u)
        << replayed.out;
    EXPECT_EQ(Slurp(replayTrace), window);
}

// A short valid session on the game's scene, written the way the window writes one.
std::vector<std::string> ValidSessionLines(const fs::path& file) {
    SessionHeader header;
    header.scene = "scenes/SampleScene.json";
    header.sceneFingerprint = SceneFingerprint(fs::path(SKY_CONTENT_DIR) / header.scene);
    header.seed = 5;
    header.settings["MaxPassedLevel"] = 1;
    std::string error;
    {
        const std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Open(file, header, error);
        EXPECT_NE(recorder, nullptr) << error;
        recorder->Input(10, InputEvent::PointerMoved({360.0f, 420.5f}));
        recorder->Input(10, InputEvent::ButtonDown(0));
        recorder->Input(11, InputEvent::ButtonUp(0));
        recorder->Input(50, InputEvent::KeyDown(Key::Space));
        recorder->End(90);
    }
    std::vector<std::string> lines;
    std::istringstream text(Slurp(file));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(SessionReplay, ASessionFileItCannotTrustIsRefusedWithItsFileAndLine) {
    const fs::path folder = TestFolder();
    const fs::path file = folder / "session.jsonl";
    const std::vector<std::string> valid = ValidSessionLines(file);
    ASSERT_EQ(valid.size(), 6u);
    const auto Replace = [&valid](std::size_t index, std::string line) {
        std::vector<std::string> lines = valid;
        lines[index] = std::move(line);
        return lines;
    };
    const auto Swap = [&valid](const std::string& from, const std::string& to) {
        std::vector<std::string> lines = valid;
        lines[0].replace(lines[0].find(from), from.size(), to);
        return lines;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
        // Written after the last line's break, or in place of it when empty.
        bool lastLineEnds;
        std::string scene;
        std::string said;
    } rows[] = {
        {"as written", valid, true, "scenes/SampleScene.json", ""},
        {"a line cut in half", Replace(2, valid[2].substr(0, 20)), true, "scenes/SampleScene.json",
         ":3: not a JSON object"},
        {"a newer format", Swap("\"version\":1", "\"version\":2"), true, "scenes/SampleScene.json",
         ":1: format version 2, this game reads version 1"},
        {"a frame that goes back", Replace(4, "{\"frame\": 3, \"input\": \"KeyUp\", \"key\": \"Space\"}"),
         true, "scenes/SampleScene.json", ":5: frame 3 comes after frame 11"},
        {"an input it does not know", Replace(3, "{\"frame\": 11, \"input\": \"Shake\"}"), true,
         "scenes/SampleScene.json", ":4: unknown input \"Shake\""},
        {"a button number out of range",
         Replace(2, "{\"frame\": 10, \"input\": \"ButtonDown\", \"button\": 7}"), true,
         "scenes/SampleScene.json", ":3: \"button\" is outside 0 to 2"},
        {"a last line the recording stopped in", valid, false, "scenes/SampleScene.json", ":6: cut off"},
        {"another scene", valid, true, "scenes/Range.json",
         ":1: recorded on scenes/SampleScene.json, not on scenes/Range.json"},
        {"its scene as it was before", Swap("\"sceneFingerprint\":\"", "\"sceneFingerprint\":\"0"), true,
         "scenes/SampleScene.json", ":1: scenes/SampleScene.json has changed since the session was recorded"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (std::size_t i = 0; i < row.lines.size(); ++i) {
                out << row.lines[i] << (i + 1 < row.lines.size() || row.lastLineEnds ? "\n" : "");
            }
        }
        std::ostringstream out;
        std::ostringstream err;
        const int status = runner::RunReplay({SKY_CONTENT_DIR, row.scene, file, {}}, out, err);
        if (row.said.empty()) {
            EXPECT_EQ(status, 0) << err.str();
            EXPECT_EQ(out.str(),
                      "replayed 90 frames of " + file.string() + ", 4 input events, 1.5 s simulated\n");
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str().rfind("skythrow: " + file.string() + row.said, 0), 0u) << err.str();
        EXPECT_EQ(Count(err.str(), "\n"), 1) << err.str();
    }
}

TEST(SessionReplay, TypingIsRecordedAsItReachedTheFieldAndTypedAgainAtTheSameFrames) {
    const fs::path file = TestFolder() / "typing.jsonl";
    SessionHeader header;
    header.scene = "scenes/SampleScene.json";
    header.sceneFingerprint = SceneFingerprint(fs::path(SKY_CONTENT_DIR) / header.scene);
    // Quotes, a backslash, a line break and a letter of two bytes: what must survive JSON.
    const std::vector<RecordedTextEdit> typed = {
        {3, {TextEditKind::Typed, "Jo \"Q\\\n"}},
        {4, {TextEditKind::Backspace, {}}},
        {4, {TextEditKind::Typed, "\xC3\xAB"}},
        {6, {TextEditKind::EndEdit, {}}},
    };
    std::string error;
    {
        const std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Open(file, header, error);
        ASSERT_NE(recorder, nullptr) << error;
        recorder->Input(2, InputEvent::ButtonDown(0));
        for (const RecordedTextEdit& edit : typed) {
            recorder->Text(edit.frame, edit.edit);
        }
        recorder->End(8);
    }
    // The file holds exactly the typing above, each edit at its frame.
    const auto holdsTheTyping = [&](const fs::path& session, SessionRecord& read) {
        ASSERT_TRUE(ReadSessionRecord(session, header.scene, header.sceneFingerprint, read, error)) << error;
        ASSERT_EQ(read.textEdits.size(), typed.size());
        for (std::size_t i = 0; i < typed.size(); ++i) {
            EXPECT_EQ(read.textEdits[i].frame, typed[i].frame) << i;
            EXPECT_TRUE(read.textEdits[i].edit == typed[i].edit) << i;
        }
    };
    SessionRecord record;
    holdsTheTyping(file, record);

    // Played again: each edit reaches the field being edited before its frame's step, and a
    // replay that is recorded itself writes the same typing again.
    const fs::path again = TestFolder() / "typed-again.jsonl";
    World world;
    InputField& field = world.CreateEntity("Name").AddComponent<InputField>();
    field.ActivateInputField();
    ReplayTextEdits typing(record);
    std::vector<std::string> seen;
    {
        const std::unique_ptr<SessionRecorder> rerecorder = SessionRecorder::Open(again, header, error);
        ASSERT_NE(rerecorder, nullptr) << error;
        for (std::int64_t frame = 1; frame <= 7; ++frame) {
            typing.BeforeStep(world, frame, rerecorder.get());
            seen.push_back(field.GetText() + (field.IsEditing() ? "" : " (done)"));
        }
        rerecorder->End(8);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "Jo \"Q\\\n", "Jo \"Q\\\xC3\xAB", "Jo \"Q\\\xC3\xAB",
                                              "Jo \"Q\\\xC3\xAB (done)", "Jo \"Q\\\xC3\xAB (done)"}));
    SessionRecord rerecorded;
    holdsTheTyping(again, rerecorded);

    std::string lines = Slurp(file);
    lines.replace(lines.find("\"Backspace\""), 11, "\"Shout\"");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << lines;
    EXPECT_FALSE(ReadSessionRecord(file, header.scene, header.sceneFingerprint, record, error));
    EXPECT_NE(error.find(":4: unknown text edit \"Shout\""), std::string::npos) << error;
}

// What a page's session is measured against: the replay times the same frames the page played,
// with physics split out, as --headless --profile does.
TEST(SessionReplay, AProfiledReplayTimesEveryFrameOfTheSessionWithPhysicsSplitOut) {
    const fs::path folder = TestFolder();
    const fs::path file = folder / "session.jsonl";
    {
        const std::vector<std::string> lines = ValidSessionLines(file);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines) {
            out << line << "\n";
        }
    }
    std::ostringstream out;
    std::ostringstream err;
    runner::ReplayRunOptions options{SKY_CONTENT_DIR, "scenes/SampleScene.json", file, {}};
    options.profile = true;
    ASSERT_EQ(runner::RunReplay(options, out, err), 0) << err.str();
    const std::string said = out.str();
    EXPECT_EQ(said.rfind("replayed 90 frames of " + file.string() +
                             ", 4 input events, 1.5 s simulated\n"
                             "profile: mean us per frame over 90 frames\n",
                         0),
              0u)
        << said;
    for (const char* phase :
         {"  physics: Bullet step", "  physics: engine layer", "  rendering", "  world step"}) {
        EXPECT_NE(said.find(phase), std::string::npos) << phase << " in\n" << said;
    }
    // Bullet stepped the level's bodies in every frame, so its share cannot be nothing.
    const std::size_t bullet = said.find("  physics: Bullet step");
    ASSERT_NE(bullet, std::string::npos);
    EXPECT_GT(std::stod(said.substr(bullet + 22)), 0.0) << said;
}

// The page draws between its frames, which the headless replay does not: a replay in a window
// times the same frames with the drawing in, so the page has a native figure made the same way.
TEST(SessionReplay, AProfiledReplayInAWindowTimesEveryFrameWithTheDrawingIn) {
    const fs::path folder = TestFolder();
    const fs::path file = folder / "session.jsonl";
    {
        SessionHeader header;
        header.scene = "scenes/SampleScene.json";
        header.sceneFingerprint = SceneFingerprint(fs::path(SKY_CONTENT_DIR) / header.scene);
        header.seed = 5;
        header.screen = {180, 320, FullScreenMode::FullScreenWindow};
        std::string error;
        const std::unique_ptr<SessionRecorder> recorder = SessionRecorder::Open(file, header, error);
        ASSERT_NE(recorder, nullptr) << error;
        recorder->End(30);
    }
    const Outcome replayed = RunGame("SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=1",
                                     "--replay " + file.string() + " --scene " +
                                         SKY_CONTENT_DIR "/scenes/SampleScene.json --profile");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    const std::size_t profile = replayed.out.find("profile: mean us per frame over 30 frames\n");
    ASSERT_NE(profile, std::string::npos) << replayed.out;
    // Drawing a frame of the game's scene in software takes far longer than a microsecond.
    const std::size_t rendering = replayed.out.find("  rendering", profile);
    ASSERT_NE(rendering, std::string::npos) << replayed.out;
    EXPECT_GT(std::stod(replayed.out.substr(rendering + 11)), 1.0) << replayed.out;
    const std::size_t bullet = replayed.out.find("  physics: Bullet step", profile);
    ASSERT_NE(bullet, std::string::npos) << replayed.out;
    EXPECT_GT(std::stod(replayed.out.substr(bullet + 22)), 0.0) << replayed.out;
}

} // namespace
} // namespace sky::testing
