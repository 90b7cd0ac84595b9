// Turning the browser's touch, mouse, key and focus events into the input model's events.
#include "platform/backend/web/WebInput.h"

#include <cstring>
#include <optional>

#include <emscripten/html5.h>

#include "platform/backend/web/CanvasSurface.h"

namespace sky::platform {

namespace {

// The keys the input model knows, by the layout-independent codes of KeyboardEvent.code (WASD
// stay where they are on any keyboard layout).
struct KeyMapping {
    const char* code;
    Key key;
};
constexpr KeyMapping GameKeys[] = {
    {"Space", Key::Space},
    {"ArrowLeft", Key::LeftArrow},
    {"ArrowRight", Key::RightArrow},
    {"ArrowUp", Key::UpArrow},
    {"ArrowDown", Key::DownArrow},
    {"KeyW", Key::W},
    {"KeyA", Key::A},
    {"KeyS", Key::S},
    {"KeyD", Key::D},
    {"Escape", Key::Escape},
    {"Enter", Key::Return},
};

std::optional<Key> KeyOf(const char* code) {
    for (const KeyMapping& mapping : GameKeys) {
        if (std::strcmp(mapping.code, code) == 0) {
            return mapping.key;
        }
    }
    return std::nullopt;
}

// The DOM's buttons (0 left, 1 middle, 2 right) as the input model numbers them.
int ButtonOf(unsigned short button) {
    switch (button) {
    case 0:
        return 0;
    case 2:
        return 1;
    case 1:
        return 2;
    default:
        return -1;
    }
}

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* event, void* input) {
    return static_cast<WebInput*>(input)->OnTouch(type, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* event, void* input) {
    return static_cast<WebInput*>(input)->OnMouse(type, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* event, void* input) {
    return static_cast<WebInput*>(input)->OnKey(type, *event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void* input) {
    static_cast<WebInput*>(input)->OnBlur();
    return EM_FALSE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void* input) {
    if (event->hidden) {
        static_cast<WebInput*>(input)->OnBlur();
    }
    return EM_FALSE;
}

// Hands the page's input events to `input`, or with null stops handing them. Taken (true): the
// page must neither scroll nor zoom under a finger, nor make mouse events of the touches.
void Listen(WebInput* input) {
    const char* canvas = CanvasSurface::CanvasSelector;
    const bool on = input != nullptr;
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_touchstart_callback(canvas, input, EM_TRUE, on ? TouchCallback : nullptr);
    emscripten_set_touchmove_callback(canvas, input, EM_TRUE, on ? TouchCallback : nullptr);
    emscripten_set_touchend_callback(canvas, input, EM_TRUE, on ? TouchCallback : nullptr);
    emscripten_set_touchcancel_callback(canvas, input, EM_TRUE, on ? TouchCallback : nullptr);
    emscripten_set_mousedown_callback(canvas, input, EM_TRUE, on ? MouseCallback : nullptr);
    emscripten_set_mouseup_callback(canvas, input, EM_TRUE, on ? MouseCallback : nullptr);
    emscripten_set_mousemove_callback(canvas, input, EM_TRUE, on ? MouseCallback : nullptr);
    emscripten_set_keydown_callback(window, input, EM_TRUE, on ? KeyCallback : nullptr);
    emscripten_set_keyup_callback(window, input, EM_TRUE, on ? KeyCallback : nullptr);
    emscripten_set_blur_callback(window, input, EM_TRUE, on ? BlurCallback : nullptr);
    emscripten_set_visibilitychange_callback(input, EM_TRUE, on ? VisibilityCallback : nullptr);
}

} // namespace

WebInput::WebInput(const CanvasSurface& surface) : surface_(surface) {
    Listen(this);
}

WebInput::~WebInput() {
    Listen(nullptr);
}

glm::vec2 WebInput::FromCss(double x, double y) const {
    const glm::vec2 pixels = glm::vec2(static_cast<float>(x), static_cast<float>(y)) *
                             glm::vec2(surface_.DrawableSize()) / surface_.CssSize();
    // The page counts rows from the top; the input model from the bottom (the top row reads
    // height - 1, the bottom row 0).
    return {pixels.x, static_cast<float>(surface_.DrawableSize().y) - 1.0f - pixels.y};
}

bool WebInput::OnTouch(int type, const EmscriptenTouchEvent& event) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        if (!touch.isChanged) {
            continue;
        }
        const auto finger = static_cast<int>(touch.identifier);
        const glm::vec2 at = FromCss(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            pending_.Push(InputEvent::TouchBegan(finger, at));
            // A single touch is the primary button: only a finger that lands on an empty screen.
            if (fingersDown_++ == 0) {
                primaryFinger_ = touch.identifier;
                pending_.Push(InputEvent::PointerMoved(at));
                pending_.Push(InputEvent::ButtonDown(0));
            }
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            pending_.Push(InputEvent::TouchMoved(finger, at));
            if (touch.identifier == primaryFinger_) {
                pending_.Push(InputEvent::PointerMoved(at));
            }
        } else {
            pending_.Push(InputEvent::TouchEnded(finger, at));
            fingersDown_ = fingersDown_ > 0 ? fingersDown_ - 1 : 0;
            if (touch.identifier == primaryFinger_) {
                primaryFinger_ = -1;
                pending_.Push(InputEvent::PointerMoved(at));
                pending_.Push(InputEvent::ButtonUp(0));
            }
        }
    }
    return true;
}

bool WebInput::OnMouse(int type, const EmscriptenMouseEvent& event) {
    const glm::vec2 at = FromCss(static_cast<double>(event.targetX), static_cast<double>(event.targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        pending_.Push(InputEvent::PointerMoved(at));
        return true;
    }
    const int button = ButtonOf(event.button);
    if (button < 0) {
        return false;
    }
    // Where it was pressed, then the press, as a scripted press does it.
    pending_.Push(InputEvent::PointerMoved(at));
    pending_.Push(type == EMSCRIPTEN_EVENT_MOUSEDOWN ? InputEvent::ButtonDown(button)
                                                     : InputEvent::ButtonUp(button));
    return true;
}

bool WebInput::OnKey(int type, const EmscriptenKeyboardEvent& event) {
    const std::optional<Key> key = KeyOf(event.code);
    if (!key) {
        // Keys the game does not read stay the browser's (reload, zoom, developer tools).
        return false;
    }
    if (typing_ && type == EMSCRIPTEN_EVENT_KEYDOWN) {
        return false;
    }
    // Held keys repeat; the model wants one down per press.
    if (!event.repeat) {
        pending_.Push(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
    }
    // Taken from the browser (no scrolling on Space or the arrows), except from the text box.
    return !typing_;
}

void WebInput::OnBlur() {
    pending_.Push(InputEvent::FocusLost());
    primaryFinger_ = -1;
    fingersDown_ = 0;
}

void WebInput::Poll(std::int64_t frame, InputEventBuffer& out) {
    (void)frame;
    pending_.MoveTo(out);
}

} // namespace sky::platform
