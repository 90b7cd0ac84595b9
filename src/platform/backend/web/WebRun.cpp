// The page's loop: every animation frame, fit the canvas to the page, step the world (which
// draws through GlRenderer), and let the caller publish what it wants the page to see. The
// browser shows the canvas by itself once the frame's callback returns.
#include "platform/backend/web/WebRun.h"

#include <cstdio>
#include <optional>
#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/backend/ButtonPointer.h"
#include "platform/backend/RecordingInput.h"
#include "platform/backend/ReplayTextEdits.h"
#include "platform/backend/SessionRecorder.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/StbGlyphRasterizer.h"
#include "platform/backend/web/CanvasSurface.h"
#include "platform/backend/web/LocalStorageSettings.h"
#include "platform/backend/web/ReplaySurface.h"
#include "platform/backend/web/WebInput.h"
#include "platform/backend/web/WebTextEntry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/settings/MemorySettings.h"

namespace sky::platform {

namespace {

EM_JS(void, SkyReportError, (const char* text), {
    const message = UTF8ToString(text);
    if (Module.skythrowError) {
        Module.skythrowError(message);
    }
});

// The body is JavaScript.
// clang-format off
// window.skythrowSession(): ends the session being recorded at the frame just stepped and gives
// its file's text.
EM_JS(void, SkyOfferSession, (const char* file), {
    const path = UTF8ToString(file);
    window.skythrowSession = function() {
        _skythrow_end_session();
        return FS.readFile(path, {encoding : "utf8"});
    };
});
// clang-format on

class WebLoop {
public:
    explicit WebLoop(WebRunOptions options) : options_(std::move(options)) {}

    [[nodiscard]] bool Start();
    void Frame();
    // The end line of the session being recorded, if any.
    void EndRecording();

private:
    [[nodiscard]] bool StartRecording();
    void SetUpInput();

    WebRunOptions options_;
    // Declared so that the world goes first: its renderer needs the canvas's context, its input
    // points at the page's input, the script or the recording.
    std::unique_ptr<CanvasSurface> surface_;
    std::unique_ptr<ReplaySurface> replaySurface_;
    // A replayed session's typing.
    std::optional<ReplayTextEdits> replayTyping_;
    std::unique_ptr<WebInput> input_;
    std::unique_ptr<WebTextEntry> typing_;
    ScriptedInput script_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<RecordingInput> recording_;
    std::unique_ptr<World> world_;
    std::shared_ptr<void> attached_;
    bool replayDone_ = false;
};

bool WebLoop::Start() {
    std::string error;
    surface_ = CanvasSurface::Open(error);
    if (!surface_) {
        ReportToPage(error);
        return false;
    }
    world_ = std::make_unique<World>();
    const SessionRecord* replay = options_.replay;
    world_->GetRandom().Seed(replay != nullptr ? replay->header.seed : options_.seed);
    // The browser paces the frames (one per display refresh); a component that slept or spun to
    // pace them itself would only hold up the page.
    world_->GetFramePolicy().realTimePacing = false;
    if (replay != nullptr) {
        world_->SetSettings(StartingSettings(replay->header));
    } else if (!options_.settingsKey.empty()) {
        world_->SetSettings(std::make_unique<LocalStorageSettings>(options_.settingsKey));
    } else {
        world_->SetSettings(std::make_unique<MemorySettings>());
    }
    RenderSurface* drawInto = surface_.get();
    if (replay != nullptr) {
        replaySurface_ = std::make_unique<ReplaySurface>(*surface_, *replay, *world_);
        replayTyping_.emplace(*replay);
        drawInto = replaySurface_.get();
    }
    const std::string font = (options_.contentRoot / options_.font).string();
    if (GlRenderer::Install(*world_, *drawInto, error, std::make_unique<StbGlyphRasterizer>(font)) ==
        nullptr) {
        ReportToPage("the renderer does not start: " + error);
        return false;
    }
    const Screen& screen = RenderSystem::Of(*world_).GetScreen();
    Log::Info("WINDOW: " + surface_->DescribeDriver() + ", " + std::to_string(screen.GetWidth()) + " x " +
              std::to_string(screen.GetHeight()));
    ButtonPointer::Of(*world_);
    if (!StartRecording()) {
        return false;
    }
    SetUpInput();

    auto& library =
        world_->AddSystem<ContentLibrary>(std::make_unique<DirectoryContent>(options_.contentRoot));
    if (options_.beforeScene) {
        attached_ = options_.beforeScene(*world_);
    }
    const ProblemList problems = library.LoadScene(options_.scene, *world_);
    if (!problems.Empty()) {
        std::string text = "the scene does not load:";
        for (const std::string& line : problems.Lines()) {
            text += "\n" + line;
        }
        ReportToPage(text);
        return false;
    }
    return true;
}

bool WebLoop::StartRecording() {
    if (options_.recordPath.empty()) {
        return true;
    }
    const SessionHeader header =
        HeaderOf(*world_, options_.contentRoot, options_.scene,
                 options_.replay != nullptr ? options_.replay->header.seed : options_.seed);
    std::string error;
    recorder_ = SessionRecorder::Open(options_.recordPath, header, error);
    if (!recorder_) {
        ReportToPage("the session cannot be recorded: " + error);
        return false;
    }
    SkyOfferSession(options_.recordPath.c_str());
    return true;
}

void WebLoop::EndRecording() {
    if (recorder_) {
        recorder_->End(world_->GetTime().FrameCount());
    }
}

void WebLoop::SetUpInput() {
    InputBackend* source = nullptr;
    if (options_.replay != nullptr) {
        for (const RecordedInput& recorded : options_.replay->inputs) {
            script_.EventAt(recorded.frame, recorded.event);
        }
        source = &script_;
    } else {
        input_ = std::make_unique<WebInput>(*surface_);
        typing_ = std::make_unique<WebTextEntry>(*world_);
        source = input_.get();
    }
    if (recorder_) {
        recording_ = std::make_unique<RecordingInput>(*source, *recorder_);
        source = recording_.get();
    }
    world_->GetInput().SetBackend(source);
}

void WebLoop::Frame() {
    const std::int64_t next = world_->GetTime().FrameCount() + 1;
    if (replaySurface_) {
        // A replay runs the frames its session ran, then holds the last picture.
        if (next > options_.replay->frames) {
            if (!replayDone_) {
                replayDone_ = true;
                EndRecording();
                emscripten_cancel_main_loop();
            }
            return;
        }
        replaySurface_->BeforeStep(RenderSystem::Of(*world_).GetScreen(), next);
        replayTyping_->BeforeStep(*world_, next, recorder_.get());
    } else if (surface_->Fit()) {
        // The page may have turned or resized since the last frame; the game sees it this frame.
        const glm::ivec2 drawable = surface_->DrawableSize();
        RenderSystem::Of(*world_).GetScreen().SetSize(drawable.x, drawable.y, surface_->Mode());
    }
    if (typing_) {
        typing_->BeforeStep(*world_, next, recorder_.get());
    }
    if (recorder_) {
        recorder_->Screen(next, ScreenChangeAt::BeforeStep, ScreenOf(*world_));
    }
    world_->Step();
    if (typing_) {
        input_->SetTyping(typing_->Sync(*world_));
    }
    if (recorder_) {
        recorder_->Screen(world_->GetTime().FrameCount(), ScreenChangeAt::Drawn, ScreenOf(*world_));
        recorder_->EndFrame();
    }
    if (options_.afterFrame) {
        options_.afterFrame(*world_);
    }
}

void RunFrame(void* loop) {
    static_cast<WebLoop*>(loop)->Frame();
}

// Lives as long as the page: the browser calls its frames after RunWeb returns.
std::unique_ptr<WebLoop>& RunningLoop() {
    static std::unique_ptr<WebLoop> loop;
    return loop;
}

} // namespace

// Called by window.skythrowSession() between two frames.
extern "C" EMSCRIPTEN_KEEPALIVE void skythrow_end_session() {
    if (const std::unique_ptr<WebLoop>& loop = RunningLoop()) {
        loop->EndRecording();
    }
}

void ReportToPage(const std::string& error) {
    std::fprintf(stderr, "skythrow: %s\n", error.c_str());
    SkyReportError(error.c_str());
}

bool RunWeb(WebRunOptions options) {
    std::unique_ptr<WebLoop>& loop = RunningLoop();
    loop = std::make_unique<WebLoop>(std::move(options));
    if (!loop->Start()) {
        return false;
    }
    // 0 frames per second: the browser's own display rate (requestAnimationFrame).
    emscripten_set_main_loop_arg(RunFrame, loop.get(), 0, EM_FALSE);
    return true;
}

} // namespace sky::platform
