/*
 * Passes resolution requests from the game to whatever owns the display. SetResolution only
 * records a request; the reported size changes in SetSize alone, which GrantRequestAsAsked calls
 * when no backend does.
 */
#include "platform/render/Screen.h"

#include <string>

#include "platform/core/Log.h"

namespace sky::platform {

namespace {
bool SizeIsUsable(int width, int height, const char* what) {
    if (width >= 1 && height >= 1) {
        return true;
    }
    Log::Error(std::string("SCREEN: ") + what + " " + std::to_string(width) + " x " + std::to_string(height) +
               " refused: both sides must be at least 1 pixel");
    return false;
}
} // namespace

void Screen::SetResolution(int width, int height, FullScreenMode mode) {
    if (!SizeIsUsable(width, height, "resolution")) {
        return;
    }
    // Overwrites a request still waiting, yet the count rises for both.
    pending_ = ResolutionRequest{width, height, mode};
    ++requestCount_;
}

std::optional<ResolutionRequest> Screen::TakeRequest() {
    // Copied out before the reset, so each request is handed over once and a second call returns
    // nothing.
    std::optional<ResolutionRequest> taken = pending_;
    pending_.reset();
    return taken;
}

void Screen::SetSize(int width, int height, FullScreenMode mode) {
    if (!SizeIsUsable(width, height, "size")) {
        return;
    }
    width_ = width;
    height_ = height;
    mode_ = mode;
}

void Screen::GrantRequestAsAsked() {
    if (const std::optional<ResolutionRequest> request = TakeRequest()) {
        SetSize(request->width, request->height, request->mode);
    }
}

} // namespace sky::platform
