// Setting up a headless world (seeded, unpaced, drawing nothing, the bot as its input), opening
// the run's files before anything runs, and the frame loop with its lines.
#include "runner/HeadlessRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

#include "flow/MyGameManager.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/ProgramStatics.h"
#include "platform/core/RealClock.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/StepProfiling.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/services/FileAnalytics.h"
#include "platform/settings/FileSettings.h"
#include "runner/EventTrace.h"
#include "runner/FrameAlarm.h"
#include "runner/GameTypes.h"

namespace sky::runner {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Why reports could not be appended to `path`, tried out without leaving a file behind (its
// missing folders are made, as the sink would make them); empty when they can.
std::string WhyNotAppendable(const fs::path& path) {
    std::error_code error;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), error);
        if (error) {
            return error.message();
        }
    }
    // Noted before the open, because O_CREAT makes the file: afterwards a new file could not be
    // told from one that already held reports.
    const bool existed = fs::exists(path, error);
    // Without O_TRUNC, so trying out an existing file leaves its reports untouched.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) {
        return std::strerror(errno);
    }
    ::close(file);
    if (!existed) {
        ::unlink(path.c_str());
    }
    return {};
}

} // namespace

HeadlessRun::HeadlessRun(const HeadlessRunOptions& options)
    : options_(options), clock_(options.clock ? *options.clock : RealClock::Steady()) {
    // The alarm counts real time, so it is made only when the run also measures with the steady
    // clock. With a clock from the options, only the comparison after each frame in Step enforces
    // the limit.
    if (options.clock == nullptr) {
        alarm_ = std::make_unique<FrameAlarm>(options.frameWallSeconds);
    }
}

// The world's input was given a plain pointer to the bot, so it is detached before any member
// goes. The world is still null when OpenFiles failed.
HeadlessRun::~HeadlessRun() {
    if (world_) {
        world_->GetInput().SetBackend(nullptr);
    }
}

// Files come before the scene, and the first failure ends the opening: the half-made run is
// destroyed, its reason is already on `err`, and the caller gets null.
std::unique_ptr<HeadlessRun> HeadlessRun::Open(const HeadlessRunOptions& options, std::ostream& err) {
    std::unique_ptr<HeadlessRun> run(new HeadlessRun(options));
    if (!run->OpenFiles(err) || !run->LoadScene(err)) {
        return nullptr;
    }
    return run;
}

bool HeadlessRun::OpenFiles(std::ostream& err) {
    // Settings first: a run that cannot start leaves an old trace file as it was. Tried out once
    // here, so that a run never plays for minutes only to lose what it stores.
    if (!options_.settingsFile.empty()) {
        settings_ = std::make_unique<FileSettings>(options_.settingsFile);
        if (const std::string why = settings_->WhySavingFails(); !why.empty()) {
            err << "skythrow: cannot keep settings in " << options_.settingsFile.string() << ": " << why
                << '\n';
            return false;
        }
    }
    if (!options_.analyticsFile.empty()) {
        if (const std::string why = WhyNotAppendable(options_.analyticsFile); !why.empty()) {
            err << "skythrow: cannot write the analytics file " << options_.analyticsFile.string() << ": "
                << why << '\n';
            return false;
        }
    }
    // Opened last of the three, since truncating destroys the previous trace; a settings or
    // analytics problem has returned by then.
    if (!options_.traceFile.empty()) {
        traceFile_.open(options_.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceFile_.is_open()) {
            err << "skythrow: cannot write the trace file " << options_.traceFile.string() << '\n';
            return false;
        }
    }
    return true;
}

// The order matters: statics are reset before the world exists, and the seed, settings, bot, trace
// and referee are all in place before the scene loads, so whatever loading triggers already meets
// them.
bool HeadlessRun::LoadScene(std::ostream& err) {
    RegisterGameTypes();
    // A run starts as a freshly started program would, however many ran in this process before.
    ProgramStatics::ResetAll();
    world_ = std::make_unique<World>();
    world_->GetFramePolicy().realTimePacing = false;
    world_->GetRandom().Seed(options_.seed);
    if (settings_) {
        // The plain pointer is taken before the move, which leaves settings_ empty; CheckWrites
        // later asks the world's settings through it.
        fileSettings_ = settings_.get();
        world_->SetSettings(std::move(settings_));
    }
    RenderSystem::Of(*world_).SetBackend(std::make_unique<HeadlessBackend>());
    if (!options_.analyticsFile.empty()) {
        InstallFileAnalytics(*world_, {options_.analyticsFile, options_.analyticsSwitchKey, false});
    }
    bot_ = std::make_unique<PlayerBot>(*world_, options_.seed, options_.bot);
    world_->GetInput().SetBackend(bot_.get());
    // Listening before the scene exists, so that its first notices are heard too.
    if (traceFile_.is_open()) {
        trace_ = std::make_unique<EventTrace>(*world_, traceFile_);
    }
    referee_ = std::make_unique<LevelReferee>(*world_, options_.levels, options_.timing);

    auto& library =
        world_->AddSystem<ContentLibrary>(std::make_unique<DirectoryContent>(options_.contentRoot));
    // Any problem at all fails the load, but every line is printed first, so that one attempt
    // shows them all.
    const ProblemList problems = library.LoadScene(options_.scene, *world_);
    for (const std::string& line : problems.Lines()) {
        err << line << '\n';
    }
    if (!problems.Empty()) {
        return false;
    }
    if (flow::MyGameManager::Instance() == nullptr) {
        err << "skythrow: " << options_.scene << " has no MyGameManager, so nothing would start its levels\n";
        return false;
    }
    // Attached only once the scene has loaded and been accepted.
    if (options_.profile) {
        profiling_.emplace(*world_, profile_);
    }
    return true;
}

// Plays one frame; true means there is more to play. False covers both a finished run and a failed
// one, so callers that stop on it, as PlaySeed does, ask Failed() afterwards.
bool HeadlessRun::Step(std::ostream& out, std::ostream& err) {
    if (Finished()) {
        return false;
    }
    const double started = clock_.Now();
    if (alarm_) {
        // The count is read before the step, hence one more: with 11 frames counted, the alarm's
        // line names frame 12.
        alarm_->Arm(world_->GetTime().FrameCount() + 1);
    }
    world_->Step();
    if (alarm_) {
        alarm_->Disarm();
    }
    // The alarm ends the process during a frame that does not return; this catches one that
    // returned late by the run's clock. Taking exactly the limit still passes.
    if (const double took = clock_.Now() - started; took > options_.frameWallSeconds) {
        failed_ = true;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.1f", took);
        err << "skythrow: frame " << world_->GetTime().FrameCount() << " took " << seconds
            << " s of real time, more than the " << options_.frameWallSeconds
            << " s a frame may take: the run is cut off here\n";
        // Leaves before the referee looks at the frame, so a level decided in it is not added to
        // the results.
        return false;
    }
    if (const std::optional<LevelResult> result = referee_->AfterFrame()) {
        results_.push_back(*result);
        out << "level " << result->level << ": " << (result->won ? "won" : "lost") << " score "
            << result->score << " frames " << result->frames << '\n';
        // Out at once, not when a buffer fills: whoever watches a long run sees its progress.
        out.flush();
        // The result line above already says lost; this adds why. After the last level the referee
        // is done, so "and restarted" is left out.
        if (result->timedOut) {
            err << "skythrow: level " << result->level << " was not finished within "
                << options_.timing.levelTimeoutSeconds << " s of game time: counted as lost"
                << (referee_->Done() ? "" : " and restarted") << '\n';
        }
    }
    // Checked after the result is stored and printed, so a failed write does not hide a level
    // decided in the same frame.
    CheckWrites(err);
    return !Finished();
}

// Reports the first failure only: once failed_ is set it returns at once. Trace output is
// buffered, so an error can surface frames after the line that caused it, hence "by frame" in the
// message.
void HeadlessRun::CheckWrites(std::ostream& err) {
    if (failed_) {
        return;
    }
    const std::int64_t frame = world_->GetTime().FrameCount();
    if (trace_ && traceFile_.fail()) {
        failed_ = true;
        err << "skythrow: writing the trace file " << options_.traceFile.string() << " failed by frame "
            << frame << ": the trace is incomplete and the run stops here\n";
    } else if (fileSettings_ && fileSettings_->HasUnsavedChanges()) {
        failed_ = true;
        err << "skythrow: the stored settings could not be saved in " << options_.settingsFile.string()
            << " by frame " << frame << ": what the run stored is lost and it stops here\n";
    }
}

bool HeadlessRun::Finished() const {
    return failed_ || referee_->Done();
}

// The summary is written for a failed run too. The check after the flush can still set failed_,
// which RunHeadless reads only once this returns.
void HeadlessRun::Play(std::ostream& out, std::ostream& err) {
    while (Step(out, err)) {
    }
    WriteSummary(out);
    if (trace_) {
        // The last lines are still buffered: a full disk may only show now.
        traceFile_.flush();
        CheckWrites(err);
    }
}

// Counts results, not distinct levels: won, lost, won gives "3 levels, 2 won". The seconds are
// game time worked out from the frame count.
void HeadlessRun::WriteSummary(std::ostream& out) const {
    int won = 0;
    for (const LevelResult& result : results_) {
        won += result.won ? 1 : 0;
    }
    const std::int64_t frames = world_->GetTime().FrameCount();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(frames) * Time::FrameSeconds);
    out << results_.size() << " levels, " << won << " won, " << frames << " frames, " << seconds
        << " s simulated\n";
    if (options_.profile) {
        WriteStepProfile(profile_, out);
    }
}

void WriteStepProfile(const StepProfile& profile, std::ostream& out) {
    out << "profile: mean us per frame over " << profile.Frames() << " frames\n";
    // The "world step" line is the sum of the phase means, not a measurement of its own: phases of
    // 1.5 and 2.25 us give 3.750.
    double total = 0.0;
    for (std::size_t i = 0; i < StepProfile::PhaseCount; ++i) {
        const auto phase = static_cast<StepPhase>(i);
        const double us = profile.MicrosecondsPerFrame(phase);
        total += us;
        char line[96];
        // The name goes through a std::string so that %s gets terminated text. The width of 26
        // pads short names but does not cut long ones.
        std::snprintf(line, sizeof line, "  %-26s %9.3f\n", std::string(StepProfile::NameOf(phase)).c_str(),
                      us);
        out << line;
    }
    char line[96];
    std::snprintf(line, sizeof line, "  %-26s %9.3f\n", "world step", total);
    out << line;
}

int RunHeadless(const HeadlessRunOptions& options, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, err);
    if (!run) {
        return 1;
    }
    run->Play(out, err);
    // Lost levels do not count as failure: a run that played to its end without a failed write or
    // an overlong frame returns 0.
    return run->Failed() ? 1 : 0;
}

} // namespace sky::runner
