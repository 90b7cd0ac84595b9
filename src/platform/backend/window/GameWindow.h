// GameWindow: the SDL2 window with its OpenGL ES 3.0 context, current from opening to closing.
// Opening either gives a working window with every GL entry point loaded or says in one line
// why not. With SDL_VIDEODRIVER=offscreen it needs no display (Mesa renders through EGL).
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/backend/gl/RenderSurface.h"
#include "platform/render/Screen.h"

struct SDL_Window;

namespace sky::platform {

struct WindowSettings {
    std::string title = "skythrow";
    // Size in window points. Usually a portrait phone, 720 x 1280.
    int width = Screen::DefaultWidth;
    int height = Screen::DefaultHeight;
    // A borderless window covering the display.
    bool fullscreen = false;
    // Never shown on a display (tests, benchmarks, screenshots).
    bool hidden = false;
};

class GameWindow final : public RenderSurface {
public:
    // Opens the window and its context, or returns null with `error` saying why.
    [[nodiscard]] static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // The drawable in pixels (what GL renders into; more than the window size on dense displays).
    [[nodiscard]] glm::ivec2 DrawableSize() const override;
    // The window in points, the unit of mouse positions.
    [[nodiscard]] glm::ivec2 WindowSize() const;
    [[nodiscard]] FullScreenMode Mode() const override;
    // Asks for a new size and mode; the drawable size says what the platform made of it.
    // NOTE: a full-screen window covers the display at the display's size, whatever size was
    // asked; only a windowed request takes its width and height.
    void Resize(int width, int height, FullScreenMode mode) override;
    // 1 waits for every vertical blank, 0 never; false when the driver refuses.
    bool SetSwapInterval(int interval);
    // Shows the frame drawn since the last swap.
    void Swap();

    // Megabytes of graphics memory the driver reports, or 0 when it does not say.
    [[nodiscard]] int QueryGraphicsMemory() const override;
    // "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)", for logs.
    [[nodiscard]] std::string DescribeDriver() const;

    [[nodiscard]] SDL_Window* Handle() const { return window_; }

private:
    GameWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
};

} // namespace sky::platform
