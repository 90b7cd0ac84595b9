// The world is put together in the order the window puts its own together (render system,
// pointer clicks, content library), so that systems run in the same order in every frame.
#include "runner/ReplayRun.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

#include "platform/backend/ButtonPointer.h"
#include "platform/backend/ReplayScreen.h"
#include "platform/backend/ReplayTextEdits.h"
#include "platform/backend/SessionRecord.h"
#include "platform/core/ProgramStatics.h"
#include "platform/core/StepProfile.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/StepProfiling.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "runner/EventTrace.h"
#include "runner/GameTypes.h"
#include "runner/HeadlessRun.h"

namespace sky::runner {

using namespace platform;

// The fingerprint is computed from the scene file as it stands on disk now and handed to the
// reader with the scene's path, so a session made on another scene, or on this scene before an
// edit, can be refused instead of drifting apart during the replay.
bool LoadSession(const ReplayRunOptions& options, SessionRecord& record, std::ostream& err) {
    std::string problem;
    const std::string fingerprint = SceneFingerprint(options.contentRoot / options.scene);
    if (!ReadSessionRecord(options.sessionFile, options.scene, fingerprint, record, problem)) {
        err << "skythrow: " << problem << '\n';
        return false;
    }
    // A missing end line is only a warning: the function still returns true and the replay runs up
    // to the last frame the record knows of.
    if (!record.ended) {
        err << "skythrow: " << options.sessionFile.string()
            << " has no end line (the recording was cut short): replaying to frame " << record.frames << '\n';
    }
    return true;
}

int RunReplay(const ReplayRunOptions& options, std::ostream& out, std::ostream& err) {
    SessionRecord record;
    if (!LoadSession(options, record, err)) {
        return 1;
    }
    // Opened before any world exists, so an unwritable path fails at once and not after a long
    // replay. Opening also empties an existing file, even if the scene then fails to load.
    std::ofstream traceFile;
    if (!options.traceFile.empty()) {
        traceFile.open(options.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceFile.is_open()) {
            err << "skythrow: cannot write the trace file " << options.traceFile.string() << '\n';
            return 1;
        }
    }
    RegisterGameTypes();
    ProgramStatics::ResetAll();
    ScriptedInput input;
    // The whole session is queued up front, each event under the frame it was recorded in. The
    // queue is declared before the world and so outlives it.
    for (const RecordedInput& recorded : record.inputs) {
        input.EventAt(recorded.frame, recorded.event);
    }
    auto world = std::make_unique<World>();
    world->GetFramePolicy().realTimePacing = false;
    // Seed and settings go in before the scene loads, so whatever draws a number or reads a
    // setting during loading already gets the session's values.
    world->GetRandom().Seed(record.header.seed);
    world->SetSettings(StartingSettings(record.header));
    RenderSystem& render = RenderSystem::Of(*world);
    if (record.header.graphicsMemory > 0) {
        render.SetGraphicsMemorySize(record.header.graphicsMemory);
    }
    const ScreenSize& screen = record.header.screen;
    render.GetScreen().SetSize(screen.width, screen.height, screen.mode);
    // The reference is taken before ownership moves to the render system. The object itself stays
    // where it is, so the loop below can go on calling it, as long as no other backend replaces
    // it.
    auto replayScreen = std::make_unique<ReplayScreen>(record);
    ReplayScreen& screens = *replayScreen;
    render.SetBackend(std::move(replayScreen));
    ButtonPointer::Of(*world);
    std::unique_ptr<EventTrace> trace;
    if (traceFile.is_open()) {
        trace = std::make_unique<EventTrace>(*world, traceFile);
    }
    auto& library = world->AddSystem<ContentLibrary>(std::make_unique<DirectoryContent>(options.contentRoot));
    const ProblemList problems = library.LoadScene(options.scene, *world);
    for (const std::string& line : problems.Lines()) {
        err << line << '\n';
    }
    // One load problem is enough to stop, since a partly loaded scene could not follow the
    // recording. All of them have been printed by then.
    if (!problems.Empty()) {
        return 1;
    }
    StepProfile profile;
    std::optional<StepProfiling> profiling;
    if (options.profile) {
        profiling.emplace(*world, profile);
    }
    world->GetInput().SetBackend(&input);
    ReplayTextEdits typing(record);
    // The count is of frames already stepped, so the frame about to run is one higher. From a
    // count of 0 with 3 recorded frames, the helpers are told 1, 2 and 3, each before its own
    // step, and the loop ends.
    while (world->GetTime().FrameCount() < record.frames) {
        screens.BeforeStep(render.GetScreen(), world->GetTime().FrameCount() + 1);
        typing.BeforeStep(*world, world->GetTime().FrameCount() + 1);
        if (profiling) {
            profiling->FollowPhysics();
        }
        world->Step();
    }
    // Teardown order matters: the world lets go of the local input, then the profiling and the
    // trace end. The trace writes to the file stream, so it must be gone before the flush that
    // checks the file.
    world->GetInput().SetBackend(nullptr);
    profiling.reset();
    trace.reset();
    // Buffered output may fail only when it reaches the disk, so success is judged after the
    // flush. An earlier write error also shows here, because the stream stays failed.
    if (traceFile.is_open() && !traceFile.flush()) {
        err << "skythrow: writing the trace file " << options.traceFile.string() << " failed\n";
        return 1;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(record.frames) * Time::FrameSeconds);
    out << "replayed " << record.frames << " frames of " << options.sessionFile.string() << ", "
        << record.inputs.size() << " input events, " << seconds << " s simulated\n";
    if (options.profile) {
        WriteStepProfile(profile, out);
    }
    return 0;
}

} // namespace sky::runner
