// Opening SDL's video, the window and an OpenGL ES 3.0 context, loading the GL entry points,
// and the few questions the renderer asks the driver (memory, version).
#include "platform/backend/window/GameWindow.h"

#include <cstring>

#include <SDL2/SDL.h>

#include "platform/backend/gl/GlFunctions.h"

namespace sky::platform {

namespace {

// From GL_NVX_gpu_memory_info (kilobytes) and GL_ATI_meminfo (kilobytes, first of four).
constexpr GLenum GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX = 0x9048;
constexpr GLenum TEXTURE_FREE_MEMORY_ATI = 0x87FC;

bool HasExtension(const char* name) {
    GLint count = 0;
    gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension =
            reinterpret_cast<const char*>(gl.GetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension != nullptr && std::strcmp(extension, name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<GameWindow> window(new GameWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->videoStarted_ = true;
    // NOTE: with no display SDL falls back to drivers that show nothing. A window meant to be
    // seen must not run invisibly unless SDL_VIDEODRIVER asked for exactly that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool invisible =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (invisible && !settings.hidden && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
        error = std::string("no display to open a window on (SDL found only its ") + driver + " driver)";
        return nullptr;
    }
    // Touches are handled as touches (and the first finger as the primary button) by the input
    // backend; SDL's own mouse events made from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // NOTE: the GL driver is loaded once for the whole process and never unloaded (this load is
    // never matched). Reloading Mesa for every window gains nothing, and a driver unloaded
    // before exit leaves its allocations in leak reports without a library name to tell them
    // from the game's. Loaded after the attributes: some SDL drivers pick EGL or GLX by them.
    static const bool driverKept = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverKept;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    flags |= settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (window->window_ == nullptr) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        error = std::string("cannot create an OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (const std::string missing = LoadGlFunctions(SDL_GL_GetProcAddress); !missing.empty()) {
        error = "the OpenGL ES driver lacks " + missing;
        return nullptr;
    }
    return window;
}

GameWindow::~GameWindow() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

glm::ivec2 GameWindow::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 GameWindow::WindowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

FullScreenMode GameWindow::Mode() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP
               ? FullScreenMode::FullScreenWindow
               : FullScreenMode::Windowed;
}

void GameWindow::Resize(int width, int height, FullScreenMode mode) {
    if (mode == FullScreenMode::FullScreenWindow) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, width, height);
}

bool GameWindow::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

void GameWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

int GameWindow::QueryGraphicsMemory() const {
    GLint kilobytes[4] = {0, 0, 0, 0};
    if (HasExtension("GL_NVX_gpu_memory_info")) {
        gl.GetIntegerv(GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX, kilobytes);
    } else if (HasExtension("GL_ATI_meminfo")) {
        gl.GetIntegerv(TEXTURE_FREE_MEMORY_ATI, kilobytes);
    }
    return kilobytes[0] / 1024;
}

std::string GameWindow::DescribeDriver() const {
    const auto* version = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    return std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
}

} // namespace sky::platform
