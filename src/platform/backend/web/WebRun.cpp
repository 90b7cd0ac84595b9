// The page's loop: every animation frame, fit the canvas to the page, step the world (which
// draws through GlRenderer), and let the caller publish what it wants the page to see. The
// browser shows the canvas by itself once the frame's callback returns.
#include "platform/backend/web/WebRun.h"

#include <cstdio>
#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/backend/ButtonPointer.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/web/CanvasSurface.h"
#include "platform/backend/gl/StbGlyphRasterizer.h"
#include "platform/backend/web/WebInput.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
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

class WebLoop {
public:
    explicit WebLoop(WebRunOptions options) : options_(std::move(options)) {}

    [[nodiscard]] bool Start();
    void Frame();

private:
    WebRunOptions options_;
    // Declared so that the world goes first: its renderer needs the canvas's context, its input
    // points at the page's input.
    std::unique_ptr<CanvasSurface> surface_;
    std::unique_ptr<WebInput> input_;
    std::unique_ptr<World> world_;
    std::shared_ptr<void> attached_;
};

bool WebLoop::Start() {
    std::string error;
    surface_ = CanvasSurface::Open(error);
    if (!surface_) {
        ReportToPage(error);
        return false;
    }
    world_ = std::make_unique<World>();
    world_->GetRandom().Seed(options_.seed);
    // The browser paces the frames (one per display refresh); a component that slept or spun to
    // pace them itself would only hold up the page.
    world_->GetFramePolicy().realTimePacing = false;
    // NOTE: progress lives in memory for now: a reload starts from the first level.
    world_->SetSettings(std::make_unique<MemorySettings>());
    const std::string font = (options_.contentRoot / options_.font).string();
    if (GlRenderer::Install(*world_, *surface_, error, std::make_unique<StbGlyphRasterizer>(font)) ==
        nullptr) {
        ReportToPage("the renderer does not start: " + error);
        return false;
    }
    const Screen& screen = RenderSystem::Of(*world_).GetScreen();
    Log::Info("WINDOW: " + surface_->DescribeDriver() + ", " + std::to_string(screen.GetWidth()) + " x " +
              std::to_string(screen.GetHeight()));
    ButtonPointer::Of(*world_);
    input_ = std::make_unique<WebInput>(*surface_);
    world_->GetInput().SetBackend(input_.get());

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

void WebLoop::Frame() {
    // The page may have turned or resized since the last frame; the game sees it this frame.
    if (surface_->Fit()) {
        const glm::ivec2 drawable = surface_->DrawableSize();
        RenderSystem::Of(*world_).GetScreen().SetSize(drawable.x, drawable.y, surface_->Mode());
    }
    world_->Step();
    if (options_.afterFrame) {
        options_.afterFrame(*world_);
    }
}

void RunFrame(void* loop) {
    static_cast<WebLoop*>(loop)->Frame();
}

} // namespace

void ReportToPage(const std::string& error) {
    std::fprintf(stderr, "skythrow: %s\n", error.c_str());
    SkyReportError(error.c_str());
}

bool RunWeb(WebRunOptions options) {
    // Lives as long as the page: the browser calls its frames after this returns.
    static std::unique_ptr<WebLoop> loop;
    loop = std::make_unique<WebLoop>(std::move(options));
    if (!loop->Start()) {
        return false;
    }
    // 0 frames per second: the browser's own display rate (requestAnimationFrame).
    emscripten_set_main_loop_arg(RunFrame, loop.get(), 0, EM_FALSE);
    return true;
}

} // namespace sky::platform
