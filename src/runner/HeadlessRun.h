// HeadlessRun: the balancing runner behind `skythrow --headless`. It plays a scene with no window
// at full CPU speed: the player is a bot (PlayerBot), the opponents play as they always do, and a
// referee (LevelReferee) goes through the levels as the menus would. For every level it writes
//   level <index>: <won|lost> score <ScorePlayer> frames <frames>
// and at the end
//   <N> levels, <won> won, <frames> frames, <seconds> s simulated
// and, when asked to profile, one line per phase of the world's step with its mean time per frame.
// The same seed, scene and stored settings give the same lines. Depends on the game's components,
// the headless backend, the content library and the settings backends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/StepProfile.h"
#include "platform/physics/StepProfiling.h"
#include "runner/LevelReferee.h"
#include "runner/PlayerBot.h"

namespace sky::platform {
class FileSettings;
class RealClock;
class World;
} // namespace sky::platform

namespace sky::runner {

class EventTrace;
class FrameAlarm;

struct HeadlessRunOptions {
    // The content folder the scene's templates and assets are found in.
    std::filesystem::path contentRoot;
    // The scene as a content path: "scenes/SampleScene.json".
    std::string scene;
    // Levels to play, at least 1. Usually 3.
    int levels = 3;
    // Seeds the world's generator and the bot's. Usually 1.
    std::uint64_t seed = 1;
    // Stored settings kept in this file; empty keeps them in memory for this run only.
    std::filesystem::path settingsFile;
    // Every event of the run written here, one JSON object a line; empty writes none.
    std::filesystem::path traceFile;
    // The game's level reports appended here as JSON lines, stamped with game time only (the
    // same seed writes the same lines); empty writes none. The stored switch `analyticsSwitchKey`
    // (an int, 0 off) is heeded as the window heeds it.
    std::filesystem::path analyticsFile;
    std::string analyticsSwitchKey;
    // How long the referee waits for screens and for a level to end; the command line always
    // takes the defaults.
    RefereeTiming timing;
    // How the bot plays.
    PlayerBotSettings bot;
    // After the summary, the mean microseconds per frame of each phase of the world's step.
    bool profile = false;
    // Real time one frame may take before the run is cut off with status 1 and a line saying
    // so, in seconds; the watchdog beside the referee's game-time timeout. Usually 10.
    double frameWallSeconds = 10.0;
    // Where that real time is read; null: the process's steady clock, and then a frame that
    // never ends is cut off as well (FrameAlarm). Tests give a scripted clock.
    platform::RealClock* clock = nullptr;
};

class HeadlessRun {
public:
    // Opens the trace and the settings, then loads the scene. Null, with every problem written
    // to `err`, when a file cannot be written, the scene does not load or it has no game
    // manager to run its levels.
    [[nodiscard]] static std::unique_ptr<HeadlessRun> Open(const HeadlessRunOptions& options,
                                                           std::ostream& err);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Steps one frame and lets the referee look at it; the line of a level decided in it goes to
    // `out` (and a level that ran out of time says so on `err`). False once every level is decided
    // and the last one's ending has played out (its screen is up), or once a write of the run
    // failed (one line on `err` says what was lost).
    bool Step(std::ostream& out, std::ostream& err);
    // Steps to the end, then writes the summary line.
    void Play(std::ostream& out, std::ostream& err);
    void WriteSummary(std::ostream& out) const;

    [[nodiscard]] bool Finished() const;
    // Whether the trace or the stored settings lost a write, or a frame overran its real time:
    // the run stopped there.
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] const std::vector<LevelResult>& Results() const { return results_; }
    [[nodiscard]] platform::World& GetWorld() { return *world_; }
    [[nodiscard]] const PlayerBot& Bot() const { return *bot_; }
    // The phases' times so far; filled only when the options ask to profile.
    [[nodiscard]] const platform::StepProfile& Profile() const { return profile_; }

private:
    explicit HeadlessRun(const HeadlessRunOptions& options);

    [[nodiscard]] bool OpenFiles(std::ostream& err);
    [[nodiscard]] bool LoadScene(std::ostream& err);
    // Ends the run, with one line on `err`, once the trace or the settings file lost a write.
    void CheckWrites(std::ostream& err);

    HeadlessRunOptions options_;
    // Declared so that the listeners go before the world whose bus they hear, and the file
    // after the trace that writes it.
    std::ofstream traceFile_;
    // Opened before the world exists, then handed to it; `fileSettings_` watches it there.
    std::unique_ptr<platform::FileSettings> settings_;
    std::unique_ptr<platform::World> world_;
    platform::FileSettings* fileSettings_ = nullptr;
    std::unique_ptr<PlayerBot> bot_;
    std::unique_ptr<EventTrace> trace_;
    std::unique_ptr<LevelReferee> referee_;
    std::vector<LevelResult> results_;
    platform::StepProfile profile_;
    // After the world and the profile, so that it hands the profile back before either goes.
    std::optional<platform::StepProfiling> profiling_;
    platform::RealClock& clock_;
    std::unique_ptr<FrameAlarm> alarm_;
    bool failed_ = false;
};

// The whole run: the level lines and the summary to `out`, problems to `err`. 0 when it ran,
// 1 when it could not start (see HeadlessRun::Open), lost a write on the way or a frame overran
// its real time.
[[nodiscard]] int RunHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err);

// One line per phase of the world's step with its mean microseconds per frame, then their sum:
//   profile: mean us per frame over <frames> frames
//     <phase>  <microseconds>
//     world step  <microseconds>
void WriteStepProfile(const platform::StepProfile& profile, std::ostream& out);

} // namespace sky::runner
