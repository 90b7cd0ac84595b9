// The window loop: events, then one world step (which draws through GlRenderer), then the swap
// and the pacing the world's FramePolicy asks for. Window events are handled here; input events
// go to SdlInput, which the world's Input reads at the start of the next step.
#include "platform/backend/window/WindowRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include <SDL2/SDL.h>

#include "platform/audio/AudioSystem.h"
#include "platform/backend/ButtonPointer.h"
#include "platform/backend/RecordingInput.h"
#include "platform/backend/ReplayTextEdits.h"
#include "platform/backend/SessionRecorder.h"
#include "platform/backend/gl/FrameCapture.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/window/SdlInput.h"
#include "platform/backend/window/SdlMixerAudio.h"
#include "platform/backend/window/SdlTextEntry.h"
#include "platform/backend/window/TtfGlyphRasterizer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/StepProfiling.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/services/FileAnalytics.h"
#include "platform/settings/FileSettings.h"

namespace sky::platform {

namespace {

using Clock = std::chrono::steady_clock;

// While out of focus the loop wakes this often to look for events (milliseconds).
constexpr int PausedPollMilliseconds = 100;

class WindowLoop {
public:
    explicit WindowLoop(const WindowRunOptions& options)
        : options_(options), scripted_(!options.screenshotPath.empty() || !options.pressFrames.empty() ||
                                       !options.releaseFrames.empty() || options.replay != nullptr) {}

    int Run();

private:
    [[nodiscard]] bool Open();
    [[nodiscard]] bool LoadScene();
    void OpenSound();
    [[nodiscard]] bool StartRecording();
    // The end line of the session file; false when the file lost a write.
    [[nodiscard]] bool EndRecording();
    void SetUpInput();
    // Handles the window's events; false once the player closes the window.
    [[nodiscard]] bool PumpEvents();
    void OnWindowEvent(const SDL_WindowEvent& event);
    void ApplySwapInterval();
    void Pace();
    [[nodiscard]] bool WriteScreenshot() const;
    [[nodiscard]] bool Paced() const { return options_.screenshotPath.empty(); }

    const WindowRunOptions& options_;
    const bool scripted_;
    // Declared so that the world goes first: its renderer needs the window's context, its input
    // points at the backends.
    std::unique_ptr<GameWindow> window_;
    SdlInput sdlInput_;
    ScriptedInput script_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<RecordingInput> recording_;
    // A replayed session's typing.
    std::optional<ReplayTextEdits> replayTyping_;
    std::unique_ptr<World> world_;
    // What beforeScene gave back: after the world, so that it goes first.
    std::shared_ptr<void> attached_;
    // After the world, so that it hands the profile back first.
    std::optional<StepProfiling> profiling_;
    bool paused_ = false;
    int swapInterval_ = -1;
    Clock::time_point deadline_;
};

bool WindowLoop::Open() {
    std::string error;
    window_ = GameWindow::Open(options_.window, error);
    if (!window_) {
        std::fprintf(stderr,
                     "skythrow: %s; try --headless, or SDL_VIDEODRIVER=offscreen to run without a display\n",
                     error.c_str());
        return false;
    }
    world_ = std::make_unique<World>();
    // Screenshots run as fast as the machine goes, components that pace in real time included.
    world_->GetFramePolicy().realTimePacing = Paced();
    if (options_.profile != nullptr) {
        profiling_.emplace(*world_, *options_.profile);
    }
    const SessionRecord* replay = options_.replay;
    world_->GetRandom().Seed(replay != nullptr ? replay->header.seed : options_.seed);
    // Interactive runs keep the player's progress; scripted ones start fresh every time, and a
    // replay from what the session started with.
    if (replay != nullptr) {
        world_->SetSettings(StartingSettings(replay->header));
    } else if (!scripted_) {
        world_->SetSettings(std::make_unique<FileSettings>(FileSettings::DefaultPath()));
    }
    if (!options_.analyticsPath.empty()) {
        InstallFileAnalytics(*world_, {options_.analyticsPath, options_.analyticsSwitchKey});
    }
    // Before the scene wakes, so its first Awake already sees the real screen.
    if (GlRenderer::Install(*world_, *window_, error, std::make_unique<TtfGlyphRasterizer>()) == nullptr) {
        std::fprintf(stderr, "skythrow: the renderer does not start: %s\n", error.c_str());
        return false;
    }
    const Screen& screen = RenderSystem::Of(*world_).GetScreen();
    Log::Info("WINDOW: " + window_->DescribeDriver() + ", " + std::to_string(screen.GetWidth()) + " x " +
              std::to_string(screen.GetHeight()));
    ButtonPointer::Of(*world_);
    OpenSound();
    return StartRecording();
}

// Before the scene, so that its clips load into the device as it wakes. No device is no failure:
// the game plays on silently.
void WindowLoop::OpenSound() {
    AudioSystem& audio = AudioSystem::Of(*world_);
    audio.SetClipFolder(options_.soundFolder);
    if (!Paced()) {
        return;
    }
    std::string error;
    std::unique_ptr<SdlMixerAudio> device = SdlMixerAudio::Open(error);
    if (!device) {
        Log::Warning("AUDIO: no sound device (" + error + "); playing silently");
        return;
    }
    Log::Info("AUDIO: " + device->Describe() + ", clips from " + options_.soundFolder.string());
    audio.SetOutput(std::move(device));
}

bool WindowLoop::StartRecording() {
    if (options_.recordPath.empty()) {
        return true;
    }
    const SessionHeader header = HeaderOf(*world_, options_.contentRoot, options_.scene, options_.seed);
    std::string error;
    recorder_ = SessionRecorder::Open(options_.recordPath, header, error);
    if (!recorder_) {
        std::fprintf(stderr, "skythrow: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool WindowLoop::EndRecording() {
    if (!recorder_) {
        return true;
    }
    recorder_->End(world_->GetTime().FrameCount());
    if (recorder_->Failed()) {
        std::fprintf(stderr, "skythrow: writing the session file %s failed: it is incomplete\n",
                     options_.recordPath.c_str());
        return false;
    }
    return true;
}

bool WindowLoop::LoadScene() {
    auto& library =
        world_->AddSystem<ContentLibrary>(std::make_unique<DirectoryContent>(options_.contentRoot));
    if (options_.beforeScene) {
        attached_ = options_.beforeScene(*world_);
    }
    const ProblemList problems = library.LoadScene(options_.scene, *world_);
    for (const std::string& line : problems.Lines()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    return problems.Empty();
}

void WindowLoop::SetUpInput() {
    sdlInput_.SetWindowSize(window_->WindowSize(), window_->DrawableSize());
    InputBackend* source = &sdlInput_;
    if (options_.replay != nullptr) {
        for (const RecordedInput& input : options_.replay->inputs) {
            script_.EventAt(input.frame, input.event);
        }
        replayTyping_.emplace(*options_.replay);
        source = &script_;
    } else if (scripted_) {
        source = &script_;
    }
    if (recorder_) {
        recording_ = std::make_unique<RecordingInput>(*source, *recorder_);
        source = recording_.get();
    }
    world_->GetInput().SetBackend(source);
    if (!scripted_ || options_.replay != nullptr) {
        return;
    }
    const Screen& screen = RenderSystem::Of(*world_).GetScreen();
    const glm::vec2 pointer = options_.pointer.value_or(
        glm::vec2(static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight())) * 0.5f);
    for (const std::int64_t frame : options_.pressFrames) {
        script_.PressAt(frame, pointer);
    }
    for (const std::int64_t frame : options_.releaseFrames) {
        script_.ReleaseAt(frame);
    }
}

void WindowLoop::OnWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        const glm::ivec2 drawable = window_->DrawableSize();
        sdlInput_.SetWindowSize(window_->WindowSize(), drawable);
        RenderSystem::Of(*world_).GetScreen().SetSize(drawable.x, drawable.y, window_->Mode());
        break;
    }
    // NOTE: the game has no pause of its own yet: out of focus, the loop simply stops stepping
    // the world, so game time stands still until the player comes back.
    case SDL_WINDOWEVENT_FOCUS_LOST:
        paused_ = !scripted_;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        paused_ = false;
        break;
    default:
        break;
    }
}

bool WindowLoop::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            return false;
        }
        if (event.type == SDL_WINDOWEVENT) {
            OnWindowEvent(event.window);
        }
        // A scripted run ignores whoever sits at the machine. Keys typed into a field are not play.
        if (!scripted_ && !HandleTextEntry(event, *world_, recorder_.get())) {
            sdlInput_.Handle(event);
        }
    }
    return true;
}

void WindowLoop::ApplySwapInterval() {
    const int wanted = Paced() ? std::clamp(world_->GetFramePolicy().vSyncCount, 0, 4) : 0;
    if (wanted == swapInterval_) {
        return;
    }
    swapInterval_ = wanted;
    // Every other blank and slower are not offered everywhere; every blank is the next best.
    if (!window_->SetSwapInterval(wanted) && wanted > 1) {
        window_->SetSwapInterval(1);
    }
}

void WindowLoop::Pace() {
    const FramePolicy& policy = world_->GetFramePolicy();
    const Clock::time_point now = Clock::now();
    // Vertical sync paces by itself; rates of 1000 and more mean "as fast as it goes".
    if (policy.vSyncCount > 0 || policy.targetFrameRate <= 0 || policy.targetFrameRate >= 1000) {
        deadline_ = now;
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / static_cast<double>(policy.targetFrameRate)));
    deadline_ += period;
    // A frame that ran long is not made up for by rushing the next ones.
    if (deadline_ < now - period) {
        deadline_ = now;
    }
    std::this_thread::sleep_until(deadline_);
}

bool WindowLoop::WriteScreenshot() const {
    const Screen& screen = RenderSystem::Of(*world_).GetScreen();
    const FramePixels pixels = CaptureFrame(screen.GetWidth(), screen.GetHeight());
    std::string error;
    if (!WritePng(pixels, options_.screenshotPath, error)) {
        std::fprintf(stderr, "skythrow: %s\n", error.c_str());
        return false;
    }
    Log::Info("WINDOW: frame " + std::to_string(world_->GetTime().FrameCount()) + " written to " +
              options_.screenshotPath);
    return true;
}

int WindowLoop::Run() {
    if (!Open() || !LoadScene()) {
        return 1;
    }
    SetUpInput();
    deadline_ = Clock::now();
    while (PumpEvents()) {
        if (paused_) {
            SDL_WaitEventTimeout(nullptr, PausedPollMilliseconds);
            continue;
        }
        ApplySwapInterval();
        if (recorder_) {
            recorder_->Screen(world_->GetTime().FrameCount() + 1, ScreenChangeAt::BeforeStep,
                              ScreenOf(*world_));
        }
        if (replayTyping_) {
            replayTyping_->BeforeStep(*world_, world_->GetTime().FrameCount() + 1, recorder_.get());
        }
        if (profiling_) {
            profiling_->FollowPhysics();
        }
        world_->Step();
        if (!scripted_) {
            SyncTextInput(*world_);
        }
        if (recorder_) {
            recorder_->Screen(world_->GetTime().FrameCount(), ScreenChangeAt::Drawn, ScreenOf(*world_));
            recorder_->EndFrame();
        }
        if (options_.frames > 0 && world_->GetTime().FrameCount() >= options_.frames) {
            // Read before the swap: the back buffer holds the frame only until then.
            const bool shot = options_.screenshotPath.empty() || WriteScreenshot();
            profiling_.reset();
            return EndRecording() && shot ? 0 : 1;
        }
        window_->Swap();
        if (Paced()) {
            Pace();
        }
    }
    profiling_.reset();
    return EndRecording() ? 0 : 1;
}

} // namespace

int RunWindow(const WindowRunOptions& options) {
    WindowLoop loop(options);
    return loop.Run();
}

} // namespace sky::platform
