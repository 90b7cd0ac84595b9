// Screen: the drawable's size in pixels and the game's requests to change it. The game asks
// with SetResolution; the backend honours the request between frames and reports the size it
// got with SetSize, so the game sees the new size from the next frame on.
#pragma once

#include <optional>

#include "platform/core/TypeInfo.h"

namespace sky::platform {

enum class FullScreenMode {
    // A normal window (desktop runs).
    Windowed,
    // A borderless window covering the whole display, what phones always have.
    FullScreenWindow,
};

template <> struct EnumNames<FullScreenMode> {
    static constexpr EnumValue values[] = {{"Windowed", 0}, {"FullScreenWindow", 1}};
};

struct ResolutionRequest {
    int width = 0;
    int height = 0;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
    friend bool operator==(const ResolutionRequest&, const ResolutionRequest&) = default;
};

class Screen {
public:
    // A portrait phone until a backend says otherwise.
    static constexpr int DefaultWidth = 720;
    static constexpr int DefaultHeight = 1280;

    /* FOR THE GAME */
    [[nodiscard]] int GetWidth() const { return width_; }
    [[nodiscard]] int GetHeight() const { return height_; }
    [[nodiscard]] FullScreenMode GetMode() const { return mode_; }
    // Asks for a new resolution; the latest request wins. A size below 1 pixel is refused
    // with an error line and changes nothing.
    void SetResolution(int width, int height, FullScreenMode mode);
    // The request not yet honoured, if any.
    [[nodiscard]] const std::optional<ResolutionRequest>& PendingRequest() const { return pending_; }
    // Every accepted request since start-up, honoured or not.
    [[nodiscard]] int RequestCount() const { return requestCount_; }

    /* FOR THE BACKEND */
    // Hands over the pending request (and forgets it).
    [[nodiscard]] std::optional<ResolutionRequest> TakeRequest();
    // The size the drawable has now; a size below 1 pixel is refused with an error line.
    void SetSize(int width, int height, FullScreenMode mode);
    // What a display of any size does: the pending request, if any, becomes the size as asked.
    // Used when nothing real is drawn to (no backend, headless).
    void GrantRequestAsAsked();

private:
    int width_ = DefaultWidth;
    int height_ = DefaultHeight;
    FullScreenMode mode_ = FullScreenMode::FullScreenWindow;
    std::optional<ResolutionRequest> pending_;
    int requestCount_ = 0;
};

} // namespace sky::platform
