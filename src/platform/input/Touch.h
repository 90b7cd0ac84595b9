// A finger on the screen as the game sees it for one frame. Filled in by Input.
#pragma once

#include <glm/vec2.hpp>

namespace sky::platform {

// Fingers tracked at once; more than this are ignored until one lifts.
inline constexpr int MAX_TOUCHES = 10;

enum class TouchPhase {
    Began,      // touched down this frame (a touch that also moved this frame still reads Began)
    Moved,      // was down before and moved this frame
    Stationary, // was down before and did not move this frame
    Ended,      // lifted this frame; gone from the next frame on
};

struct Touch {
    int fingerId = 0;         // stays the same while the finger is down
    glm::vec2 position{0.0f}; // pixels, origin bottom-left, y up
    TouchPhase phase = TouchPhase::Began;
};

} // namespace sky::platform
