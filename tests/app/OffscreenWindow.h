// A hidden window on SDL's offscreen driver for tests that draw: Mesa renders through EGL with
// no display. A machine that cannot make the GL context fails these tests loudly, never skips
// them: the window backend is only proven where it really draws.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/window/GameWindow.h"

namespace sky::testing {

inline std::unique_ptr<platform::GameWindow> OpenOffscreenWindow(int width, int height, std::string& error) {
    // Before SDL starts its video: it reads the driver once.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Mesa's software rasteriser draws these small frames in the calling thread: its worker
    // threads, still winding down as a test process exits, can crash the leak checker's
    // stop-the-world pass in the sanitizer build ("Tracer caught signal 11").
    setenv("LP_NUM_THREADS", "0", 0);
    platform::WindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.hidden = true;
    return platform::GameWindow::Open(settings, error);
}

} // namespace sky::testing
