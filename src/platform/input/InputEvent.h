// One thing a backend saw happen during a frame: a button, the pointer, a key or a finger.
// Plain data; Input applies a frame's events in the order they were reported. Depends on GLM.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "platform/input/Key.h"

namespace sky::platform {

// Pointer buttons the game can ask about: 0 primary (a single touch counts as it), 1 secondary,
// 2 middle.
inline constexpr int MOUSE_BUTTON_COUNT = 3;

enum class InputEventKind : std::uint8_t {
    ButtonDown,
    ButtonUp,
    PointerMoved,
    KeyDown,
    KeyUp,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    // The window lost focus: everything held is released at this point of the frame.
    FocusLost,
};

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMoved;
    int button = 0;           // pointer button 0..2; ButtonDown/ButtonUp only
    Key key = Key::Space;     // KeyDown/KeyUp only
    int fingerId = 0;         // touch events only; stays the same while the finger is down
    glm::vec2 position{0.0f}; // pixels, origin bottom-left, y up; PointerMoved and touch events

    [[nodiscard]] static InputEvent ButtonDown(int button) {
        return {.kind = InputEventKind::ButtonDown, .button = button};
    }
    [[nodiscard]] static InputEvent ButtonUp(int button) {
        return {.kind = InputEventKind::ButtonUp, .button = button};
    }
    [[nodiscard]] static InputEvent PointerMoved(glm::vec2 position) {
        return {.kind = InputEventKind::PointerMoved, .position = position};
    }
    [[nodiscard]] static InputEvent KeyDown(Key key) { return {.kind = InputEventKind::KeyDown, .key = key}; }
    [[nodiscard]] static InputEvent KeyUp(Key key) { return {.kind = InputEventKind::KeyUp, .key = key}; }
    [[nodiscard]] static InputEvent TouchBegan(int fingerId, glm::vec2 position) {
        return {.kind = InputEventKind::TouchBegan, .fingerId = fingerId, .position = position};
    }
    [[nodiscard]] static InputEvent TouchMoved(int fingerId, glm::vec2 position) {
        return {.kind = InputEventKind::TouchMoved, .fingerId = fingerId, .position = position};
    }
    [[nodiscard]] static InputEvent TouchEnded(int fingerId, glm::vec2 position) {
        return {.kind = InputEventKind::TouchEnded, .fingerId = fingerId, .position = position};
    }
    [[nodiscard]] static InputEvent FocusLost() { return {.kind = InputEventKind::FocusLost}; }
};

} // namespace sky::platform
