// A hidden window on SDL's offscreen driver for tests that draw: Mesa renders through EGL with
// no display. A machine that cannot make the GL context fails these tests loudly, never skips
// them: the window backend is only proven where it really draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/gl/GameWindow.h"

namespace sky::testing {

inline std::unique_ptr<platform::GameWindow> OpenOffscreenWindow(int width, int height, std::string& error) {
    // Before SDL starts its video: it reads the driver once.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    return platform::GameWindow::Open(settings, error);
}

} // namespace sky::testing
