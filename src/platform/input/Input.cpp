// How a frame's input is built: last frame's edges are cleared, then the backend's events are
// applied one by one, so a press and a release in the same frame both show.
#include "platform/input/Input.h"

#include <cassert>

#include "platform/core/Log.h"

namespace sky::platform {

namespace {

[[nodiscard]] bool IsButton(int button) {
    return button >= 0 && button < MOUSE_BUTTON_COUNT;
}

[[nodiscard]] bool IsKey(Key key) {
    const int index = static_cast<int>(key);
    return index >= 0 && index < KEY_COUNT;
}

[[nodiscard]] int Index(Key key) {
    return static_cast<int>(key);
}

} // namespace

void Input::Latch(std::int64_t frame) {
    assert(frame > frame_ && "each frame is latched once, in order");
    frame_ = frame;

    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    keysDown_.fill(false);
    keysUp_.fill(false);
    ForgetEndedTouches();
    droppedEvents_ = 0;

    if (backend_ == nullptr) {
        return;
    }
    events_.Clear();
    backend_->Poll(frame, events_);
    for (const InputEvent& event : events_) {
        Apply(event);
    }

    droppedEvents_ = events_.Dropped();
    // NOTE: once only; a backend flooding every frame would otherwise fill the log.
    if (droppedEvents_ > 0 && !warnedDropped_) {
        warnedDropped_ = true;
        Log::Warning("INPUT: event buffer full in frame " + std::to_string(frame) + ", dropped " +
                     std::to_string(droppedEvents_) + " events");
    }
}

void Input::SetBackend(InputBackend* backend) {
    if (backend != backend_) {
        ReleaseAll();
    }
    backend_ = backend;
}

void Input::ReleaseAll() {
    for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
        if (buttonsHeld_[button]) {
            buttonsHeld_[button] = false;
            buttonsUp_[button] = true;
        }
    }
    for (int key = 0; key < KEY_COUNT; ++key) {
        if (keysHeld_[key]) {
            keysHeld_[key] = false;
            keysUp_[key] = true;
        }
    }
    for (int i = 0; i < touchCount_; ++i) {
        touches_[i].phase = TouchPhase::Ended;
    }
}

bool Input::GetMouseButtonDown(int button) const {
    return IsButton(button) && buttonsDown_[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return IsButton(button) && buttonsUp_[button];
}
bool Input::GetMouseButton(int button) const {
    return IsButton(button) && buttonsHeld_[button];
}

Touch Input::GetTouch(int index) const {
    assert(index >= 0 && index < touchCount_ && "GetTouch index out of range; check TouchCount");
    if (index < 0 || index >= touchCount_) {
        return {};
    }
    return touches_[index];
}

bool Input::GetKeyDown(Key key) const {
    return IsKey(key) && keysDown_[Index(key)];
}
bool Input::GetKeyUp(Key key) const {
    return IsKey(key) && keysUp_[Index(key)];
}
bool Input::GetKey(Key key) const {
    return IsKey(key) && keysHeld_[Index(key)];
}

float Input::GetAxis(std::string_view name) const {
    Key negativeA = Key::Count;
    Key negativeB = Key::Count;
    Key positiveA = Key::Count;
    Key positiveB = Key::Count;
    if (name == "Horizontal") {
        negativeA = Key::A;
        negativeB = Key::LeftArrow;
        positiveA = Key::D;
        positiveB = Key::RightArrow;
    } else if (name == "Vertical") {
        negativeA = Key::S;
        negativeB = Key::DownArrow;
        positiveA = Key::W;
        positiveB = Key::UpArrow;
    } else {
        WarnUnknownAxis(name);
        return 0.0f;
    }
    const float negative = (GetKey(negativeA) || GetKey(negativeB)) ? 1.0f : 0.0f;
    const float positive = (GetKey(positiveA) || GetKey(positiveB)) ? 1.0f : 0.0f;
    return positive - negative;
}

void Input::Apply(const InputEvent& event) {
    switch (event.kind) {
    case InputEventKind::ButtonDown:
        if (IsButton(event.button)) {
            // A down for a button already held still reads as a press: the backend saw one.
            buttonsDown_[event.button] = true;
            buttonsHeld_[event.button] = true;
        }
        break;
    case InputEventKind::ButtonUp:
        // NOTE: an up for a button that is not held is ignored, so an up arriving after
        // ReleaseAll (focus came back with the button still down) is not a second release.
        if (IsButton(event.button) && buttonsHeld_[event.button]) {
            buttonsUp_[event.button] = true;
            buttonsHeld_[event.button] = false;
        }
        break;
    case InputEventKind::PointerMoved:
        mousePosition_ = event.position;
        break;
    case InputEventKind::KeyDown:
        if (IsKey(event.key)) {
            keysDown_[Index(event.key)] = true;
            keysHeld_[Index(event.key)] = true;
        }
        break;
    case InputEventKind::KeyUp:
        if (IsKey(event.key) && keysHeld_[Index(event.key)]) {
            keysUp_[Index(event.key)] = true;
            keysHeld_[Index(event.key)] = false;
        }
        break;
    case InputEventKind::TouchBegan:
        if (Touch* touch = FindActiveTouch(event.fingerId)) {
            // Began again without an end: the backend lost the end; treat it as a fresh touch.
            touch->position = event.position;
            touch->phase = TouchPhase::Began;
        } else if (touchCount_ < MAX_TOUCHES) {
            // A finger that lifted earlier this frame keeps its Ended entry; the new touch is
            // a second entry with the same id.
            touches_[touchCount_++] = {event.fingerId, event.position, TouchPhase::Began};
        }
        break;
    case InputEventKind::TouchMoved:
        if (Touch* touch = FindActiveTouch(event.fingerId)) {
            touch->position = event.position;
            if (touch->phase != TouchPhase::Began) {
                touch->phase = TouchPhase::Moved;
            }
        }
        break;
    case InputEventKind::TouchEnded:
        // NOTE: a touch that begins and ends in the same frame reads only as Ended.
        if (Touch* touch = FindActiveTouch(event.fingerId)) {
            touch->position = event.position;
            touch->phase = TouchPhase::Ended;
        }
        break;
    case InputEventKind::FocusLost:
        ReleaseAll();
        break;
    }
}

void Input::ForgetEndedTouches() {
    // Compacts in place, keeping the order fingers touched down in.
    int kept = 0;
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[i].phase != TouchPhase::Ended) {
            touches_[kept] = touches_[i];
            touches_[kept].phase = TouchPhase::Stationary;
            ++kept;
        }
    }
    touchCount_ = kept;
}

Touch* Input::FindActiveTouch(int fingerId) {
    for (int i = 0; i < touchCount_; ++i) {
        if (touches_[i].fingerId == fingerId && touches_[i].phase != TouchPhase::Ended) {
            return &touches_[i];
        }
    }
    return nullptr;
}

void Input::WarnUnknownAxis(std::string_view name) const {
    for (int i = 0; i < warnedAxisCount_; ++i) {
        if (warnedAxes_[i] == name) {
            return;
        }
    }
    // NOTE: past MAX_WARNED_AXES distinct names we go quiet rather than grow or warn every frame.
    if (warnedAxisCount_ == MAX_WARNED_AXES) {
        return;
    }
    warnedAxes_[warnedAxisCount_++] = std::string(name);
    Log::Warning("INPUT: unknown axis [" + std::string(name) + "]");
}

} // namespace sky::platform
