// Analytics: level reports reach the world's sink; the file sink writes JSON lines beside the
// settings, keeps what it could not write, stamps game time, rotates past its size, and appends
// whole lines that two writers never mix; the player's switch stops it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/events/GameEvent.h"
#include "platform/services/Analytics.h"
#include "platform/services/FileAnalytics.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/RecordingAnalytics.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

namespace fs = std::filesystem;
using testing::TestWorld;

// Reports the way the game's own reporter hooks the events: a start on "SectionStart", a win on
// "SectionCompleted", nothing else.
class LevelReporter : public Component, public EventListener<GameEvent> {
public:
    int level = 0;

    void OnEnable() override { Subscribe<GameEvent>(*this); }
    void OnEvent(const GameEvent& event) override {
        if (event.EventName == "SectionStart") {
            Analytics::Of(GetWorld()).LevelStart(level);
        } else if (event.EventName == "SectionCompleted") {
            Analytics::Of(GetWorld()).LevelFinish(true, 0.0f);
        }
    }
};

class AnalyticsSession : public TestWorld {
protected:
    void Raise(const char* name) {
        GameEvent event;
        event.EventName = name;
        world.Events().Raise(event);
    }
};

TEST_F(AnalyticsSession, ARecordedSessionShowsEachStartAndFinishWithItsValues) {
    RecordingAnalytics& recorder = Analytics::Of(world).Install<RecordingAnalytics>();
    LevelReporter& reporter = world.CreateEntity("GameAnal").AddComponent<LevelReporter>();

    reporter.level = 4;
    Raise("SectionStart");
    Raise("GameOver");
    Raise("SectionStart");
    Raise("SectionCompleted");
    reporter.level = 5;
    Raise("SectionStart");
    Analytics::Of(world).LevelFinish(false, 12.5f);

    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{"LevelStart 4", "LevelStart 4", "LevelFinish won 0",
                                                          "LevelStart 5", "LevelFinish lost 12.5"}));
    ASSERT_EQ(recorder.Reports().size(), 5u);
    EXPECT_EQ(recorder.Reports()[4].score, 12.5f);
    EXPECT_FALSE(recorder.Reports()[4].won);
}

TEST_F(AnalyticsSession, WithoutASinkReportsGoNowhereAndNothingBreaks) {
    Analytics& analytics = Analytics::Of(world);
    EXPECT_EQ(&analytics, &Analytics::Of(world)) << "one service per world";
    EXPECT_NE(dynamic_cast<NullAnalytics*>(&analytics.Sink()), nullptr);
    analytics.LevelStart(0);
    analytics.LevelFinish(true, 3.0f);

    analytics.Install<RecordingAnalytics>();
    analytics.SetSink(nullptr);
    EXPECT_NE(dynamic_cast<NullAnalytics*>(&analytics.Sink()), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// A fresh data directory for one test, named by SKYTHROW_DATA_DIR as the game would find it.
class AnalyticsFile : public TestWorld {
protected:
    AnalyticsFile() {
        char pattern[] = "/tmp/skythrow-analytics-XXXXXX";
        dataDir_ = ::mkdtemp(pattern);
        const char* previous = std::getenv("SKYTHROW_DATA_DIR");
        if (previous) {
            previousDataDir_ = previous;
        }
        ::setenv("SKYTHROW_DATA_DIR", (dataDir_ / "data").c_str(), 1);
    }
    ~AnalyticsFile() override {
        if (previousDataDir_) {
            ::setenv("SKYTHROW_DATA_DIR", previousDataDir_->c_str(), 1);
        } else {
            ::unsetenv("SKYTHROW_DATA_DIR");
        }
        std::error_code ignored;
        fs::remove_all(dataDir_, ignored);
    }

    static std::vector<nlohmann::json> ReadLines(const fs::path& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream file(path);
        std::string line;
        while (std::getline(file, line)) {
            // Throws, failing the test, on anything that is not one JSON value.
            lines.push_back(nlohmann::json::parse(line));
        }
        return lines;
    }

    // "2025-06-01T12:00:00Z": every '9' of the pattern a digit, every other character itself.
    static bool IsUtcTime(const std::string& text) {
        const std::string pattern = "9999-99-99T99:99:99Z";
        if (text.size() != pattern.size()) {
            return false;
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool digit = text[i] >= '0' && text[i] <= '9';
            if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) {
                return false;
            }
        }
        return true;
    }

    static std::string Slurp(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    fs::path dataDir_;
    std::optional<std::string> previousDataDir_;
};

TEST_F(AnalyticsFile, TheFileSinkAppendsOneJsonObjectPerLineInTheDataDirectory) {
    const fs::path path = JsonLinesAnalytics::DefaultPath();
    EXPECT_EQ(path, dataDir_ / "data" / "analytics.jsonl");
    {
        Analytics::Of(world).Install<JsonLinesAnalytics>(path);
        Analytics::Of(world).LevelStart(3);
        Analytics::Of(world).LevelFinish(true, 0.1f);
    }
    // A later run appends to what is there.
    JsonLinesAnalytics(path).LevelStart(4);

    const std::vector<nlohmann::json> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "LevelStart");
    EXPECT_EQ(lines[0]["level"], 3);
    EXPECT_EQ(lines[1]["event"], "LevelFinish");
    EXPECT_EQ(lines[1]["won"], true);
    EXPECT_FLOAT_EQ(lines[1]["score"].get<float>(), 0.1f);
    EXPECT_EQ(lines[2]["level"], 4);
    for (const nlohmann::json& line : lines) {
        EXPECT_TRUE(IsUtcTime(line["time"].get<std::string>())) << line.dump();
    }
    // The score is written as the float it was, not its double widening.
    std::ifstream raw(path);
    std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"score\":0.1,"), std::string::npos) << text;
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsFile, ReportsThatCannotBeWrittenAreKeptAndWrittenInOrderLater) {
    // A file where the data folder should be: nothing can be created below it.
    const fs::path blocker = dataDir_ / "data";
    std::ofstream(blocker) << "not a folder";
    const fs::path path = JsonLinesAnalytics::DefaultPath();
    JsonLinesAnalytics sink(path);

    sink.LevelStart(1);
    sink.LevelFinish(false, 2.0f);
    EXPECT_EQ(sink.PendingCount(), 2u);
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << "one line for the whole outage";
    EXPECT_TRUE(log.Contains("ANALYTICS: [" + path.string() + "] could not be written ("));

    fs::remove(blocker);
    sink.LevelStart(2);
    EXPECT_EQ(sink.PendingCount(), 0u);
    const std::vector<nlohmann::json> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["level"], 1);
    EXPECT_EQ(lines[1]["won"], false);
    EXPECT_EQ(lines[2]["level"], 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Game time that a test moves by hand, in seconds.
struct HandClock {
    double now = 0.0;
    JsonLinesOptions Options(std::uintmax_t rotateBytes = JsonLinesOptions::DefaultRotateBytes) {
        JsonLinesOptions options;
        options.gameSeconds = [this] { return now; };
        options.wallClock = false;
        options.rotateBytes = rotateBytes;
        return options;
    }
};

TEST_F(AnalyticsFile, AFinishNamesItsLevelAndTheGameTimeSinceItsStart) {
    const fs::path path = dataDir_ / "timed.jsonl";
    HandClock clock;
    JsonLinesAnalytics sink(path, clock.Options());
    sink.LevelFinish(true, 1.0f);
    clock.now = 1.25;
    sink.LevelStart(3);
    clock.now = 28.85;
    sink.LevelFinish(false, 7.0f);
    clock.now = 30.0;
    sink.LevelFinish(true, 8.0f);

    // Keys in order, no wall clock: the same course writes the same bytes.
    EXPECT_EQ(Slurp(path), "{\"event\":\"LevelFinish\",\"gameMs\":0,\"score\":1.0,\"won\":true}\n"
                           "{\"event\":\"LevelStart\",\"gameMs\":1250,\"level\":3}\n"
                           "{\"event\":\"LevelFinish\",\"gameMs\":28850,\"level\":3,\"levelMs\":27600,"
                           "\"score\":7.0,\"won\":false}\n"
                           "{\"event\":\"LevelFinish\",\"gameMs\":30000,\"level\":3,\"levelMs\":28750,"
                           "\"score\":8.0,\"won\":true}\n");
}

TEST_F(AnalyticsFile, PastItsSizeTheFileIsMovedAsideAndANewOneBegins) {
    const fs::path path = dataDir_ / "analytics.jsonl";
    const fs::path rotated = dataDir_ / "analytics.1.jsonl";
    EXPECT_EQ(JsonLinesAnalytics::RotatedPath(path), rotated);
    HandClock clock;
    // A start line is 44 bytes: the third one takes the file past 100.
    JsonLinesAnalytics sink(path, clock.Options(100));
    sink.LevelStart(1);
    sink.LevelStart(2);
    EXPECT_FALSE(fs::exists(rotated));
    sink.LevelStart(3);
    ASSERT_TRUE(fs::exists(rotated));
    EXPECT_FALSE(fs::exists(path)) << "the report that filled it went with it";
    EXPECT_EQ(ReadLines(rotated).size(), 3u);
    sink.LevelStart(4);
    const std::vector<nlohmann::json> fresh = ReadLines(path);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0]["level"], 4);

    // The next rotation replaces the old one: at most twice the size stays on the disk.
    sink.LevelStart(5);
    sink.LevelStart(6);
    EXPECT_EQ(ReadLines(rotated)[0]["level"], 4);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnalyticsFile, ALineCutOffByACrashStaysOnItsOwnAndTheNextReportIsWhole) {
    const fs::path path = dataDir_ / "analytics.jsonl";
    std::ofstream(path, std::ios::binary) << "{\"event\":\"LevelStart\",\"level\":1}\n{\"event\":\"Lev";
    HandClock clock;
    JsonLinesAnalytics(path, clock.Options()).LevelStart(2);
    EXPECT_EQ(Slurp(path), "{\"event\":\"LevelStart\",\"level\":1}\n{\"event\":\"Lev\n"
                           "{\"event\":\"LevelStart\",\"gameMs\":0,\"level\":2}\n");
}

TEST_F(AnalyticsFile, TwoWritersOnOneFileNeverMixTheirLines) {
    const fs::path path = dataDir_ / "analytics.jsonl";
    constexpr int ReportsEach = 400;
    // Each writer as a game process has it: its own sink, its own descriptor for every report.
    const auto Write = [&path](int level) {
        HandClock clock;
        JsonLinesAnalytics sink(path, clock.Options());
        for (int i = 0; i < ReportsEach; ++i) {
            clock.now = i;
            sink.LevelStart(level);
            sink.LevelFinish(true, static_cast<float>(i));
        }
    };
    std::thread first(Write, 1);
    std::thread second(Write, 2);
    first.join();
    second.join();

    // ReadLines fails the test on any line that is not one whole JSON object.
    const std::vector<nlohmann::json> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 4u * ReportsEach);
    int finishes[3] = {0, 0, 0};
    for (const nlohmann::json& line : lines) {
        finishes[line["level"].get<int>()] += line["event"] == "LevelFinish" ? 1 : 0;
    }
    EXPECT_EQ(finishes[1], ReportsEach);
    EXPECT_EQ(finishes[2], ReportsEach);
}

TEST_F(AnalyticsFile, TheStoredSwitchStopsTheReportsAtOnceAndTheFileIsNeverMade) {
    const fs::path path = dataDir_ / "analytics.jsonl";
    world.GetSettings().SetInt("ShareStats", 0);
    InstallFileAnalytics(world, {path, "ShareStats", false});
    Analytics::Of(world).LevelStart(0);
    Analytics::Of(world).LevelFinish(true, 0.0f);
    EXPECT_FALSE(fs::exists(path));

    world.GetSettings().SetInt("ShareStats", 1);
    StepFrames(30);
    Analytics::Of(world).LevelStart(1);
    world.GetSettings().SetInt("ShareStats", 0);
    Analytics::Of(world).LevelFinish(true, 0.0f);
    const std::vector<nlohmann::json> lines = ReadLines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], 1);
    EXPECT_EQ(lines[0]["gameMs"], 500) << "the world's game time: 30 frames";
}

} // namespace
} // namespace sky::platform
