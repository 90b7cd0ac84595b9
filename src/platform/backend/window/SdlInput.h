// SdlInput: the window's input backend. The window loop hands it every SDL event; it keeps the
// ones the input model knows (the left mouse button and the first finger as the primary
// button, the pointer, touches, the game's keys, focus loss) as InputEvents in a fixed queue,
// and the world's Input takes them at the start of the next frame. Pointer positions become
// screen pixels from the bottom-left, the input model's convention.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/input/InputBackend.h"
#include "platform/input/InputEvent.h"
#include "platform/input/PendingInput.h"

union SDL_Event;

namespace sky::platform {

class SdlInput final : public InputBackend {
public:
    // Sets how window points map to drawable pixels; call again whenever the window resizes.
    // Until then, one point is one pixel of a 720 x 1280 screen.
    void SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels);

    // Takes an SDL event; returns whether it was input. Anything else (window, quit) is left
    // to the caller.
    bool Handle(const SDL_Event& event);

    void Poll(std::int64_t frame, InputEventBuffer& out) override;

    [[nodiscard]] int PendingCount() const { return pending_.Count(); }
    // Events lost because the queue was full, since start-up.
    [[nodiscard]] int DroppedCount() const { return pending_.Dropped(); }

private:
    [[nodiscard]] glm::vec2 FromTopRow(glm::vec2 pixel) const;
    [[nodiscard]] glm::vec2 FromWindowPoint(float x, float y) const;
    [[nodiscard]] glm::vec2 FromTouch(float x, float y) const;

    PendingInput pending_{"window"};
    glm::vec2 pointsToPixels_{1.0f};
    glm::ivec2 drawable_{720, 1280};
    // The finger that acts as the primary button while it is down; -1 when none does.
    std::int64_t primaryFinger_ = -1;
    int fingersDown_ = 0;
    // Between focus loss and focus gain the window hears no player: stray pointer motion over
    // an unfocused window is not play.
    bool focused_ = true;
};

} // namespace sky::platform
