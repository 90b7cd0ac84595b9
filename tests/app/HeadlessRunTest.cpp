// The headless runner: the power the bot aims with, checked against the real knife's flight; the
// bot playing the player through input alone; the run's lines, their determinism and the event
// trace; where stored settings go; and the files a run cannot write, which stop it before it starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameBinary.h"
#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/MyGameManager.h"
#include "platform/core/Maths.h"
#include "platform/core/RealClock.h"
#include "platform/physics/RigidBody.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "runner/GameTypes.h"
#include "runner/HeadlessRun.h"
#include "runner/PlayerBot.h"
#include "runner/ThrowAim.h"
#include "support/TestWorld.h"
#include "targets/RagdollScript.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::runner {
namespace {

using namespace platform;
namespace fs = std::filesystem;
using testing::Slurp;

// A level line split into its parts; empty unless it is exactly in the runner's format.
struct LevelLine {
    int level = -1;
    bool won = false;
    int score = -1;
    long long frames = -1;
};

std::optional<LevelLine> ParseLevelLine(const std::string& line) {
    LevelLine parsed;
    char result[8] = {};
    if (std::sscanf(line.c_str(), "level %d: %7s score %d frames %lld", &parsed.level, result, &parsed.score,
                    &parsed.frames) != 4) {
        return std::nullopt;
    }
    parsed.won = std::string(result) == "won";
    const std::string again = "level " + std::to_string(parsed.level) + ": " + (parsed.won ? "won" : "lost") +
                              " score " + std::to_string(parsed.score) + " frames " +
                              std::to_string(parsed.frames);
    return again == line ? std::optional<LevelLine>(parsed) : std::nullopt;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A folder of its own for each test, emptied first.
fs::path TestFolder() {
    const fs::path folder = fs::path(::testing::TempDir()) / "skythrow_headless" /
                            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

/* AIM */

// The knife launched the way the thrower launches it: from the launch point's height, turned as
// the thrower turns it, pushed once along the thrower's direction (launch point to target point).
class KnifeFlight : public testing::TestWorld {
protected:
    KnifeFlight() {
        RegisterGameTypes();
        const TemplateLoad load = library.LoadTemplate("templates/Knife.json");
        EXPECT_TRUE(load.problems.Empty()) << load.problems.Text();
        knife = load.root;
    }

    // What the game's thrower template gives: launch point 0.5 ahead at height 1.6, target 16 on.
    [[nodiscard]] LaunchModel Launch() const {
        LaunchModel launch;
        launch.origin = {0.0f, 1.6f, 0.5f};
        launch.direction = {0.0f, 0.0f, 16.0f};
        const auto& flight = *knife->GetComponent<throwing::WeaponScript>();
        launch.firingAngle = flight.firingAngle;
        launch.mass = knife->GetComponent<RigidBody>()->GetMass();
        return launch;
    }

    // Launches a knife with `power` and returns its height where its flight crosses `crossZ`
    // (between two physics steps, where it moves in a straight line), or nothing if it never does.
    std::optional<float> HeightWhereFlightCrosses(float power, float crossZ) {
        const LaunchModel launch = Launch();
        Entity& thrown = world.Instantiate(*knife.Get(), launch.origin, QuatFromEuler({0.0f, 0.0f, 1.0f}));
        StepFrames(1);
        auto& body = *thrown.GetComponent<RigidBody>();
        auto& flight = *thrown.GetComponent<throwing::WeaponScript>();
        body.SetDetectCollisions(true);
        flight.activated = true;
        flight.minVelocity = power;
        flight.SetForce(launch.direction, 0.0f);
        glm::vec3 before = body.GetPosition();
        for (int frame = 0; frame < 10 * 60; ++frame) {
            StepFrames(1);
            const glm::vec3 now = body.GetPosition();
            if (before.z < crossZ && now.z >= crossZ) {
                world.Destroy(thrown);
                return before.y + (now.y - before.y) * (crossZ - before.z) / (now.z - before.z);
            }
            before = now;
        }
        world.Destroy(thrown);
        return std::nullopt;
    }

    ContentLibrary library{std::make_unique<DirectoryContent>(SKY_CONTENT_DIR)};
    Ref<Entity> knife;
};

TEST_F(KnifeFlight, ThePowerFoundCarriesTheRealKnifeThroughThePoint) {
    const struct {
        const char* name;
        glm::vec3 point;
    } rows[] = {
        {"short, at ground level", {0.0f, 0.0f, 6.0f}},
        {"a section ahead, at ground level", {0.0f, 0.0f, 20.0f}},
        {"far and below the launch", {0.0f, -3.0f, 30.0f}},
        {"near and above the launch", {0.0f, 4.0f, 10.0f}},
        {"off to the side (sideways offsets do not change the power)", {3.0f, 0.5f, 15.0f}},
    };
    const auto& limits = *knife->GetComponent<throwing::WeaponScript>();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const AimSolution aim = PowerThrough(Launch(), row.point, limits.minVelocity, limits.maxVelocity);
        ASSERT_TRUE(aim.reachable) << "power " << aim.power;
        const std::optional<float> height = HeightWhereFlightCrosses(aim.power, row.point.z);
        ASSERT_TRUE(height.has_value()) << "the knife never got there with power " << aim.power;
        EXPECT_NEAR(*height, row.point.y, 0.01f) << "power " << aim.power;
    }
}

TEST_F(KnifeFlight, APointOutOfReachGivesTheNearestLimit) {
    const auto& limits = *knife->GetComponent<throwing::WeaponScript>();
    const float cap = limits.maxVelocity;
    const struct {
        const char* name;
        glm::vec3 point;
        float power;
    } rows[] = {
        {"above the line the push starts along", {0.0f, 7.0f, 10.0f}, cap},
        {"behind the launch point", {0.0f, 0.0f, -5.0f}, cap},
        {"farther than the strongest throw", {0.0f, 0.0f, 80.0f}, cap},
        {"closer than the weakest throw", {0.0f, -30.0f, 1.0f}, limits.minVelocity},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const AimSolution aim = PowerThrough(Launch(), row.point, limits.minVelocity, cap);
        EXPECT_FALSE(aim.reachable);
        EXPECT_EQ(aim.power, row.power);
    }
    // Nothing comes down without gravity.
    LaunchModel weightless = Launch();
    weightless.gravity = 0.0f;
    EXPECT_EQ(PowerThrough(weightless, {0.0f, 0.0f, 20.0f}, limits.minVelocity, cap).power, cap);
}

/* RUNS */

struct RunOutput {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs on the throwing range, which has no sections: no level ever ends there, so every level
// runs out of time, here after a few seconds instead of five minutes.
class RangeRun : public ::testing::Test {
protected:
    static constexpr double TimeoutSeconds = 4.0;

    static HeadlessRunOptions Options(std::uint64_t seed, int levels) {
        HeadlessRunOptions options;
        options.contentRoot = SKY_CONTENT_DIR;
        options.scene = "scenes/Range.json";
        options.seed = seed;
        options.levels = levels;
        options.timing.levelTimeoutSeconds = TimeoutSeconds;
        return options;
    }

    static RunOutput Run(const HeadlessRunOptions& options) {
        std::ostringstream out;
        std::ostringstream err;
        RunOutput result;
        result.status = RunHeadless(options, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    const fs::path folder = TestFolder();
};

TEST_F(RangeRun, PrintsOneLinePerLevelThenASummaryWhileTheBotPlaysThePlayer) {
    std::ostringstream out;
    std::ostringstream err;
    const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(Options(3, 2), err);
    ASSERT_NE(run, nullptr) << err.str();
    run->Play(out, err);

    const std::vector<std::string> lines = LinesOf(out.str());
    ASSERT_EQ(lines.size(), 3u) << out.str();
    for (const std::string& line : {lines[0], lines[1]}) {
        const std::optional<LevelLine> level = ParseLevelLine(line);
        ASSERT_TRUE(level.has_value()) << line;
        EXPECT_EQ(level->level, 0);
        EXPECT_FALSE(level->won);
        EXPECT_EQ(level->frames, 240);
    }
    // The level operation runs after the first frame, so one frame more than the levels took.
    EXPECT_EQ(lines[2], "2 levels, 0 won, 481 frames, 8.0 s simulated");
    // Each timeout says so once; the first level is restarted, the last one ends the run.
    const std::vector<std::string> complaints = LinesOf(err.str());
    int timeouts = 0;
    for (const std::string& line : complaints) {
        timeouts += line.rfind("skythrow: level 0 was not finished within 4 s of game time", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(timeouts, 2) << err.str();
    EXPECT_NE(err.str().find("counted as lost and restarted\n"), std::string::npos) << err.str();

    // The bot threw the player's knives by pressing and releasing, and the scores came from them.
    EXPECT_GT(run->Bot().Holds(), 3);
    EXPECT_FALSE(run->Bot().LastHoldAimed()) << "the range has no goal zone to aim at";
    auto& player = *run->GetWorld().Find("Player")->GetComponent<throwing::ThrowController>();
    EXPECT_GE(static_cast<int>(player.WeaponCycle().weaponsReplacedAfterThrow), run->Bot().Holds() - 1);
    EXPECT_FALSE(player.WeaponCycle().isRestart) << "the bot tapped the restart lock open";
}

TEST_F(RangeRun, TheSameSeedPlaysTheSameCourseAndAnotherSeedAnother) {
    std::vector<RunOutput> outputs;
    std::vector<std::string> traces;
    for (const std::uint64_t seed : {11u, 11u, 12u}) {
        HeadlessRunOptions options = Options(seed, 2);
        options.traceFile = folder / ("trace" + std::to_string(traces.size()) + ".jsonl");
        outputs.push_back(Run(options));
        ASSERT_EQ(outputs.back().status, 0) << outputs.back().err;
        traces.push_back(Slurp(options.traceFile));
    }
    EXPECT_EQ(outputs[0].out, outputs[1].out);
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_NE(traces[0], traces[2]) << "the seed changes the opponents' and the bot's timing";
}

TEST_F(RangeRun, EveryTraceLineIsAJsonObjectWithItsFrameAndWhatWasRaised) {
    HeadlessRunOptions options = Options(5, 1);
    options.timing.levelTimeoutSeconds = 10.0;
    options.traceFile = folder / "trace.jsonl";
    const RunOutput run = Run(options);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<std::string> lines = LinesOf(Slurp(options.traceFile));
    std::int64_t lastFrame = 0;
    int pointUser = 0;
    int checkpos = 0;
    std::vector<std::string> opening;
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(entry.is_object());
        ASSERT_TRUE(entry.contains("frame") && entry["frame"].is_number_integer());
        const std::int64_t frame = entry["frame"];
        EXPECT_GE(frame, lastFrame) << "written as raised";
        lastFrame = frame;
        if (entry.contains("event")) {
            EXPECT_EQ(entry.size(), 3u);
            ASSERT_TRUE(entry["event"].is_string() && entry["value"].is_string());
            pointUser += entry["event"] == "PointUser" ? 1 : 0;
            checkpos += entry["event"] == "CHECKPOS" ? 1 : 0;
            if (frame == 1) {
                opening.push_back(entry["event"].get<std::string>() + ":" +
                                  entry["value"].get<std::string>());
            }
        } else {
            EXPECT_EQ(entry.size(), 3u);
            ASSERT_TRUE(entry["notice"].is_string() && entry["kind"].is_string());
            const std::string notice = entry["notice"];
            EXPECT_TRUE(notice == "level" || notice == "camera") << notice;
            if (frame == 1) {
                opening.push_back(notice + ":" + entry["kind"].get<std::string>());
            }
        }
    }
    // The first level's start: the game manager's operation, camera stops from the three throwers.
    const std::vector<std::string> expected = {
        "RESETCAM:",        "camera:StopFollowing", "camera:StopFollowing", "camera:StopFollowing",
        "level:LevelStart", "SectionStart:",        "BossScore:",
    };
    EXPECT_EQ(opening, expected);
    EXPECT_GT(checkpos, 0) << "knives came to rest during play";
    // The level's score is the count of the player's points in the trace.
    const std::optional<LevelLine> level = ParseLevelLine(LinesOf(run.out).at(0));
    ASSERT_TRUE(level.has_value()) << run.out;
    EXPECT_EQ(level->score, pointUser);
}

TEST_F(RangeRun, StoredSettingsStayInMemoryUnlessAFileIsGiven) {
    // Where the game would keep them by default.
    const fs::path dataDir = folder / "data";
    const char* previous = std::getenv("SKYTHROW_DATA_DIR");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("SKYTHROW_DATA_DIR", dataDir.c_str(), 1);
    const RunOutput inMemory = Run(Options(1, 1));
    if (saved) {
        ::setenv("SKYTHROW_DATA_DIR", saved->c_str(), 1);
    } else {
        ::unsetenv("SKYTHROW_DATA_DIR");
    }
    ASSERT_EQ(inMemory.status, 0) << inMemory.err;
    EXPECT_FALSE(fs::exists(dataDir)) << "a run without --settings writes nothing";

    // With a file (in a folder that does not exist yet), the game manager's level count is kept there.
    HeadlessRunOptions options = Options(1, 1);
    options.settingsFile = folder / "kept" / "settings.json";
    const RunOutput kept = Run(options);
    ASSERT_EQ(kept.status, 0) << kept.err;
    const nlohmann::json stored = nlohmann::json::parse(Slurp(options.settingsFile), nullptr, false);
    ASSERT_TRUE(stored.is_object()) << Slurp(options.settingsFile);
    EXPECT_EQ(stored.value("MaxPassedLevel", -1), 0);
    EXPECT_FALSE(fs::exists(folder / "kept" / "settings.json.tmp"));
}

TEST_F(RangeRun, AFileItCannotWriteStopsTheRunBeforeItStarts) {
    const fs::path oldTrace = folder / "old.jsonl";
    std::ofstream(oldTrace) << "{\"frame\": 1, \"event\": \"SectionStart\", \"value\": \"\"}\n";
    const fs::path notAFolder = folder / "plain";
    std::ofstream(notAFolder) << "a file, not a folder";
    const struct {
        const char* name;
        fs::path trace;
        fs::path settings;
        const char* complaint;
    } rows[] = {
        {"trace in a missing folder", folder / "missing" / "trace.jsonl", {}, "cannot write the trace file"},
        {"settings where a folder is", oldTrace, folder, "cannot keep settings in"},
        {"settings under a file", oldTrace, notAFolder / "settings.json", "cannot keep settings in"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        HeadlessRunOptions options = Options(1, 1);
        options.traceFile = row.trace;
        options.settingsFile = row.settings;
        const RunOutput run = Run(options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "") << "nothing ran";
        EXPECT_NE(run.err.find(row.complaint), std::string::npos) << run.err;
    }
    EXPECT_EQ(Slurp(oldTrace), "{\"frame\": 1, \"event\": \"SectionStart\", \"value\": \"\"}\n")
        << "a run that never started leaves an old trace alone";

    // A scene that does not load is a failed start as well, with its problems listed.
    HeadlessRunOptions missing = Options(1, 1);
    missing.scene = "scenes/NoSuchScene.json";
    const RunOutput run = Run(missing);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("NoSuchScene.json"), std::string::npos) << run.err;
    // So is one with nobody to start its levels.
    HeadlessRunOptions showcase = Options(1, 1);
    showcase.scene = "scenes/Showcase.json";
    const RunOutput unmanaged = Run(showcase);
    EXPECT_EQ(unmanaged.status, 1);
    EXPECT_NE(unmanaged.err.find("has no MyGameManager"), std::string::npos) << unmanaged.err;
}

// A write that fails once the run is under way ends it with status 1 and one line saying what
// was lost; the trace to a full device keeps nothing at all.
TEST_F(RangeRun, AWriteThatFailsDuringTheRunStopsItWithStatusOne) {
    HeadlessRunOptions full = Options(1, 3);
    full.traceFile = "/dev/full";
    const RunOutput run = Run(full);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("skythrow: writing the trace file /dev/full failed by frame "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("the trace is incomplete and the run stops here\n"), std::string::npos) << run.err;
}

// Real time as the watchdog reads it: every read a millisecond on, and one frame that hangs.
class HangingFrameClock final : public platform::RealClock {
public:
    explicit HangingFrameClock(int hangAtRead) : hangAtRead_(hangAtRead) {}
    double Now() override {
        now_ += ++reads_ == hangAtRead_ ? 12.0 : 0.001;
        return now_;
    }
    void Sleep(double seconds) override { now_ += seconds; }

private:
    int hangAtRead_;
    int reads_ = 0;
    double now_ = 0;
};

TEST_F(RangeRun, AFrameThatRunsForSecondsOfRealTimeIsCutOffAndReported) {
    // Two reads a frame, before and after it: the 100th read ends the 50th frame.
    HangingFrameClock clock(100);
    HeadlessRunOptions options = Options(1, 1);
    options.clock = &clock;
    const RunOutput run = Run(options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "0 levels, 0 won, 50 frames, 0.8 s simulated\n")
        << "cut off before the level was decided";
    EXPECT_EQ(run.err,
              "skythrow: frame 50 took 12.0 s of real time, more than the 10 s a frame may take: the "
              "run is cut off here\n");

    // A clock that never jumps lets the same run play out.
    HangingFrameClock steady(-1);
    options.clock = &steady;
    EXPECT_EQ(Run(options).status, 0);
}

// In the game's scene, cut short so that the level runs out of time with knives still about.
TEST(GameRun, ALevelThatRunsOutOfTimeTakesItsThrownWeaponsOutOfPlay) {
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.levels = 2;
    options.timing.levelTimeoutSeconds = 3.0;
    std::ostringstream out;
    std::ostringstream err;
    const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, err);
    ASSERT_NE(run, nullptr) << err.str();
    auto& player = *run->GetWorld().Find("Player")->GetComponent<throwing::ThrowController>();
    std::size_t thrownBeforeTimeout = 0;
    while (run->Results().empty() && run->Step(out, err)) {
        thrownBeforeTimeout = player.WeaponCycle().allWeapons.size();
    }
    ASSERT_EQ(run->Results().size(), 1u) << out.str();
    ASSERT_TRUE(run->Results()[0].timedOut);
    ASSERT_GT(thrownBeforeTimeout, 0u) << "the bot threw in the first level";
    // Out of play at once, and gone at the end of the restarted level's first frame.
    for (const Ref<Entity>& thrown : player.WeaponCycle().allWeapons) {
        EXPECT_TRUE(thrown.Get() == nullptr || !thrown.Get()->IsActiveInHierarchy());
    }
    ASSERT_TRUE(run->Step(out, err));
    for (const Ref<Entity>& thrown : player.WeaponCycle().allWeapons) {
        EXPECT_EQ(thrown.Get(), nullptr);
    }
}

TEST(GameRun, SettingsThatCanNoLongerBeSavedStopTheRunWithStatusOne) {
    const fs::path folder = TestFolder();
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.levels = 3;
    options.settingsFile = folder / "kept" / "settings.json";
    std::ostringstream out;
    std::ostringstream err;
    const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, err);
    ASSERT_NE(run, nullptr) << err.str();
    // The folder turns into a plain file behind the run's back: no later save can land.
    fs::remove_all(folder / "kept");
    std::ofstream(folder / "kept") << "in the way";
    {
        const LogCapture log;
        run->Play(out, err);
        EXPECT_TRUE(log.Contains("not saved")) << "the settings say why";
    }
    EXPECT_TRUE(run->Failed());
    EXPECT_NE(err.str().find("skythrow: the stored settings could not be saved in " +
                             options.settingsFile.string() + " by frame "),
              std::string::npos)
        << err.str();
    EXPECT_LT(LinesOf(out.str()).size(), 4u) << "the run stopped at the first lost save";
}

/* THE GAME'S OWN SCENE */

// The bot in the game's scene, in a test world: its input is the world's, nothing else moves the
// player.
class BotInGameScene : public testing::TestWorld {
protected:
    explicit BotInGameScene(PlayerBotSettings settings = {}) : bot(world, Seed, settings) {
        RegisterGameTypes();
        world.GetInput().SetBackend(&bot);
        const ProblemList problems = library.LoadScene("scenes/SampleScene.json", world);
        EXPECT_TRUE(problems.Empty()) << problems.Text();
    }

    PlayerBot bot;
    ContentLibrary library{std::make_unique<DirectoryContent>(SKY_CONTENT_DIR)};
};

// Without error, and with pauses long enough that the player is on its next section before the
// next throw, every hold must send the player through the gate it was aimed at.
class SteadyBot : public BotInGameScene {
protected:
    SteadyBot() : BotInGameScene({.holdErrorFrames = 0, .pauseMinSeconds = 3.0f, .pauseMaxSeconds = 3.0f}) {}
};

TEST_F(SteadyBot, EveryHoldItAimsSendsThePlayerThroughTheGateOfItsSection) {
    StepFrames(1);
    flow::MyGameManager::Instance()->GoToNextLevel_Start();
    const auto sections = static_cast<int>(flow::LevelSectionSpawner::Instance()->listSections.size());
    ASSERT_GE(sections, 2);
    const bool decided = StepUntil(
        [&] {
            return events.Count(flow::GameEvents::SectionCompleted) +
                       events.Count(flow::GameEvents::GameOver) >
                   0;
        },
        60 * 60);
    ASSERT_TRUE(decided) << "nobody finished the level";
    EXPECT_TRUE(bot.LastHoldAimed());
    const int passed = events.Count(flow::GameEvents::SECTIONDONE, "Player");
    if (events.Count(flow::GameEvents::SectionCompleted) > 0) {
        EXPECT_EQ(passed, sections);
        EXPECT_EQ(bot.Holds(), sections) << "one throw a section, each through its gate";
    } else {
        // Lost to an opponent: only the last knife may still have been on its way.
        EXPECT_GE(passed, bot.Holds() - 1) << "holds: " << bot.Holds();
    }
}

// Out for points, the bot throws at what each section offers in its lane before it goes for the
// gate. The first level's sections put more than its PointsToSolve in the player's lane, so a
// player who hits them reaches it on the way through, coins and all.
class TargetBot : public BotInGameScene {
protected:
    TargetBot() : BotInGameScene({.aimAtTargets = true}) {}
};

TEST_F(TargetBot, ReachesTheFirstLevelsPointsToSolveOnTheWayThrough) {
    StepFrames(1);
    flow::MyGameManager::Instance()->GoToNextLevel_Start();
    const int goal = flow::LevelSectionSpawner::Instance()->CurrentLevelData.PointsToSolve;
    ASSERT_GT(goal, 0);
    const bool decided = StepUntil(
        [&] {
            return events.Count(flow::GameEvents::SectionCompleted) +
                       events.Count(flow::GameEvents::GameOver) >
                   0;
        },
        60 * 120);
    ASSERT_TRUE(decided) << "nobody finished the level";
    EXPECT_EQ(events.Count(flow::GameEvents::SectionCompleted), 1) << "won, for all the throws at targets";
    EXPECT_GT(bot.TargetHolds(), 0);
    EXPECT_GE(flow::MyGameManager::Instance()->ScorePlayer, goal)
        << "target throws: " << bot.TargetHolds() << " of " << bot.Holds();
}

TEST_F(BotInGameScene, TheGoalZoneIsTheGateOfTheSectionTheThrowerStandsOn) {
    StepFrames(1);
    flow::MyGameManager::Instance()->GoToNextLevel_Start();
    auto& player = *world.Find("Player")->GetComponent<throwing::ThrowController>();
    const auto& sections = flow::LevelSectionSpawner::Instance()->listSections;
    for (int index = 0; index < static_cast<int>(sections.size()); ++index) {
        SCOPED_TRACE(index);
        player.PlaceOnSection(index);
        const std::optional<glm::vec3> centre = PlayerBot::GoalZoneCentre(player);
        ASSERT_TRUE(centre.has_value());
        const Entity& section = *sections[static_cast<std::size_t>(index)].Get();
        // Ahead of the section's start and within its own stretch of the chain.
        EXPECT_GT(centre->z, section.GetTransform().GetPosition().z);
        if (index + 1 < static_cast<int>(sections.size())) {
            EXPECT_LT(centre->z,
                      sections[static_cast<std::size_t>(index) + 1].Get()->GetTransform().GetPosition().z);
        }
    }
    player.PlaceOnSection(static_cast<int>(sections.size()));
    EXPECT_FALSE(PlayerBot::GoalZoneCentre(player).has_value()) << "past the last section";
}

TEST_F(BotInGameScene, AtABoardedGateEachThrowerAimsAtTheOpeningAcrossItsOwnLane) {
    StepFrames(1);
    // The third level: its second section is boarded up in the player's lane but for a hole.
    flow::MyGameManager::CurLevelNum = 2;
    flow::MyGameManager::Instance()->GoToNextLevel_Start();
    const auto& sections = flow::LevelSectionSpawner::Instance()->listSections;
    ASSERT_GE(sections.size(), 2u);
    ASSERT_EQ(sections[1].Get()->GetName(), "SectionHoleWide(Clone)");
    const float sectionZ = sections[1].Get()->GetTransform().GetPosition().z;
    struct Case {
        const char* thrower;
        float x;
        float y;
    };
    // The hole spans 0.6 to 4.1 up in the player's lane; the other lanes keep 0.5 to 4.5.
    for (const Case& row :
         {Case{"Player", 0.0f, 2.35f}, Case{"Lefty", -3.4f, 2.5f}, Case{"Rival", 4.9f, 2.5f}}) {
        SCOPED_TRACE(row.thrower);
        auto& thrower = *world.Find(row.thrower)->GetComponent<throwing::ThrowController>();
        thrower.PlaceOnSection(1);
        const std::optional<glm::vec3> centre = PlayerBot::GoalZoneCentre(thrower);
        ASSERT_TRUE(centre.has_value());
        EXPECT_NEAR(centre->x, row.x, 0.01f);
        EXPECT_NEAR(centre->y, row.y, 0.01f);
        EXPECT_GT(centre->z, sectionZ + 11.0f) << "at the gate";
    }
}

TEST_F(BotInGameScene, WithNoGateTheBotAimsAtTheNearestEnemyStillStandingInItsLane) {
    StepFrames(1);
    // The fifth level, the timed round of targets.
    flow::MyGameManager::CurLevelNum = 4;
    flow::MyGameManager::Instance()->GoToNextLevel_Start();
    auto& player = *world.Find("Player")->GetComponent<throwing::ThrowController>();
    EXPECT_FALSE(PlayerBot::GoalZoneCentre(player).has_value());
    const Entity& section = *flow::LevelSectionSpawner::Instance()->listSections.at(0).Get();
    const float sectionZ = section.GetTransform().GetPosition().z;
    std::optional<glm::vec3> target = PlayerBot::TargetCentre(player);
    ASSERT_TRUE(target.has_value());
    EXPECT_NEAR(target->x, 0.4f, 0.01f) << "in the player's lane";
    EXPECT_NEAR(target->z, sectionZ + 3.0f, 0.3f) << "the nearest of its row";

    // Once that one has fallen, the next in the row.
    Entity* nearest = nullptr;
    for (targets::RagdollScript* enemy : section.GetComponentsInChildren<targets::RagdollScript>()) {
        if (enemy->GetEntity().GetName() == "Enemy0") {
            enemy->GotAimed = true;
            nearest = &enemy->GetEntity();
        }
    }
    ASSERT_NE(nearest, nullptr);
    target = PlayerBot::TargetCentre(player);
    ASSERT_TRUE(target.has_value());
    EXPECT_NEAR(target->z, sectionZ + 5.5f, 0.3f);
}

TEST(GameRun, WinsAreStoredInTheSettingsFileAndTheNextRunGoesOnFromThem) {
    const fs::path folder = TestFolder();
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.levels = 2;
    options.settingsFile = folder / "settings.json";
    std::ostringstream out;
    std::ostringstream err;
    {
        const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, err);
        ASSERT_NE(run, nullptr) << err.str();
        run->Play(out, err);
        // The second level began with the restart lock, which the bot tapped open.
        const auto& player = *run->GetWorld().Find("Player")->GetComponent<throwing::ThrowController>();
        EXPECT_FALSE(player.WeaponCycle().isRestart);
        EXPECT_EQ(player.WeaponCycle().unlock, 2);
    }
    int won = 0;
    for (const std::string& line : LinesOf(out.str())) {
        const std::optional<LevelLine> level = ParseLevelLine(line);
        won += level.has_value() && level->won ? 1 : 0;
    }
    ASSERT_GE(won, 1) << out.str();
    const nlohmann::json stored = nlohmann::json::parse(Slurp(options.settingsFile), nullptr, false);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.value("MaxPassedLevel", -1), won) << out.str();

    // The next run with the same file starts at the level reached.
    std::ostringstream again;
    options.levels = 1;
    ASSERT_EQ(RunHeadless(options, again, err), 0) << err.str();
    const std::optional<LevelLine> first = ParseLevelLine(LinesOf(again.str()).at(0));
    ASSERT_TRUE(first.has_value()) << again.str();
    EXPECT_EQ(first->level, won);
}

} // namespace
} // namespace sky::runner
