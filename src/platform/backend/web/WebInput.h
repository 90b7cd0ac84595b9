// WebInput: the page's input backend. It listens on the canvas for touches (the first finger on
// an empty screen is the primary button) and the mouse (left, right, middle), on the page for
// the game's keys and for losing focus, and keeps them as InputEvents in a fixed queue that the
// world's Input takes at the start of the next frame. Positions become drawable pixels from the
// bottom-left, the input model's convention, whatever resolution the canvas draws at.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/input/InputBackend.h"
#include "platform/input/InputEvent.h"
#include "platform/input/PendingInput.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenFocusEvent;

namespace sky::platform {

class CanvasSurface;

class WebInput final : public InputBackend {
public:
    // Starts listening; `surface` maps CSS pixels to drawable pixels and must outlive this.
    explicit WebInput(const CanvasSurface& surface);
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    void Poll(std::int64_t frame, InputEventBuffer& out) override;

    // While the page's text box has the focus (WebTextEntry) keys are typing: a key pressed is
    // left to the box and not heard, a release still is (a key held before typing began is let
    // go).
    void SetTyping(bool typing) { typing_ = typing; }

    // Events lost because the queue was full, since start-up.
    [[nodiscard]] int DroppedCount() const { return pending_.Dropped(); }

    // The browser's callbacks (public for the C entry points emscripten calls).
    bool OnTouch(int type, const EmscriptenTouchEvent& event);
    bool OnMouse(int type, const EmscriptenMouseEvent& event);
    bool OnKey(int type, const EmscriptenKeyboardEvent& event);
    void OnBlur();

private:
    [[nodiscard]] glm::vec2 FromCss(double x, double y) const;

    const CanvasSurface& surface_;
    PendingInput pending_{"page"};
    // The finger that acts as the primary button while it is down; -1 when none does.
    long primaryFinger_ = -1;
    int fingersDown_ = 0;
    bool typing_ = false;
};

} // namespace sky::platform
