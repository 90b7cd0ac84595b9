// Turning SDL events into the input model's events: buttons, pointer, fingers, keys, focus.
// Positions are flipped to rows from the bottom and scaled from window points to pixels.
#include "platform/backend/window/SdlInput.h"

#include <optional>

#include <SDL2/SDL.h>


namespace sky::platform {

namespace {

// The keys the input model knows, by SDL's layout-independent scan codes (WASD stay where they
// are on any keyboard layout).
struct KeyMapping {
    SDL_Scancode code;
    Key key;
};
constexpr KeyMapping GameKeys[] = {
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_LEFT, Key::LeftArrow},
    {SDL_SCANCODE_RIGHT, Key::RightArrow},
    {SDL_SCANCODE_UP, Key::UpArrow},
    {SDL_SCANCODE_DOWN, Key::DownArrow},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Return},
};

std::optional<Key> KeyOf(SDL_Scancode code) {
    for (const KeyMapping& mapping : GameKeys) {
        if (mapping.code == code) {
            return mapping.key;
        }
    }
    return std::nullopt;
}

// SDL's buttons (1 left, 2 middle, 3 right) as the input model numbers them.
int ButtonOf(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

void SdlInput::SetWindowSize(glm::ivec2 windowPoints, glm::ivec2 drawablePixels) {
    if (windowPoints.x <= 0 || windowPoints.y <= 0 || drawablePixels.x <= 0 || drawablePixels.y <= 0) {
        return;
    }
    pointsToPixels_ = glm::vec2(drawablePixels) / glm::vec2(windowPoints);
    drawable_ = drawablePixels;
}

glm::vec2 SdlInput::FromTopRow(glm::vec2 pixel) const {
    // SDL counts rows from the top; the pixel row y from the top is row height - 1 - y from the
    // bottom, so the top row reads height - 1 and the bottom row 0.
    return {pixel.x, static_cast<float>(drawable_.y) - 1.0f - pixel.y};
}

glm::vec2 SdlInput::FromWindowPoint(float x, float y) const {
    return FromTopRow(glm::vec2(x, y) * pointsToPixels_);
}

glm::vec2 SdlInput::FromTouch(float x, float y) const {
    // Fingers come in fractions of the window, from its top-left corner.
    return FromTopRow(glm::vec2(x, y) * glm::vec2(drawable_));
}

bool SdlInput::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            pending_.Push(InputEvent::FocusLost());
            focused_ = false;
            primaryFinger_ = -1;
            fingersDown_ = 0;
            return true;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            focused_ = true;
        }
        return false;
    case SDL_MOUSEMOTION:
        if (focused_ && event.motion.which != SDL_TOUCH_MOUSEID) {
            pending_.Push(InputEvent::PointerMoved(
                FromWindowPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))));
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ButtonOf(event.button.button);
        if (!focused_ || button < 0 || event.button.which == SDL_TOUCH_MOUSEID) {
            return true;
        }
        // Where it was pressed, then the press, as a scripted press does it.
        pending_.Push(InputEvent::PointerMoved(
            FromWindowPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y))));
        pending_.Push(event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::ButtonDown(button)
                                                        : InputEvent::ButtonUp(button));
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const std::optional<Key> key = KeyOf(event.key.keysym.scancode);
        // Held keys repeat; the model wants one down per press.
        if (!focused_ || event.key.repeat != 0 || !key) {
            return true;
        }
        pending_.Push(event.type == SDL_KEYDOWN ? InputEvent::KeyDown(*key) : InputEvent::KeyUp(*key));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!focused_) {
            return true;
        }
        const auto finger = static_cast<int>(event.tfinger.fingerId);
        const glm::vec2 at = FromTouch(event.tfinger.x, event.tfinger.y);
        if (event.type == SDL_FINGERDOWN) {
            pending_.Push(InputEvent::TouchBegan(finger, at));
            // A single touch is the primary button: only a finger that lands on an empty screen.
            if (fingersDown_++ == 0) {
                primaryFinger_ = event.tfinger.fingerId;
                pending_.Push(InputEvent::PointerMoved(at));
                pending_.Push(InputEvent::ButtonDown(0));
            }
        } else if (event.type == SDL_FINGERMOTION) {
            pending_.Push(InputEvent::TouchMoved(finger, at));
            if (event.tfinger.fingerId == primaryFinger_) {
                pending_.Push(InputEvent::PointerMoved(at));
            }
        } else {
            pending_.Push(InputEvent::TouchEnded(finger, at));
            fingersDown_ = fingersDown_ > 0 ? fingersDown_ - 1 : 0;
            if (event.tfinger.fingerId == primaryFinger_) {
                primaryFinger_ = -1;
                pending_.Push(InputEvent::PointerMoved(at));
                pending_.Push(InputEvent::ButtonUp(0));
            }
        }
        return true;
    }
    default:
        return false;
    }
}

void SdlInput::Poll(std::int64_t frame, InputEventBuffer& out) {
    (void)frame;
    pending_.MoveTo(out);
}

} // namespace sky::platform
