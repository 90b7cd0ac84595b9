// What the player is doing this frame: pointer buttons, pointer position, touches, keys and
// named axes. The world latches it once at the start of each frame from an InputBackend; the
// game only reads it. Depends on InputBackend, Key and Touch.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/input/InputBackend.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputEventBuffer.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace sky::platform {

class Input {
public:
    /* THE FRAME */

    // Starts frame `frame` (1 for the first, one higher each call): forgets last frame's downs,
    // ups and ended touches, polls the backend if there is one and applies its events in order.
    void Latch(std::int64_t frame);

    // Non-owning; null means no input. Swapping backends releases everything held, because the
    // old backend will never report those ups.
    void SetBackend(InputBackend* backend);
    [[nodiscard]] InputBackend* GetBackend() const { return backend_; }

    // Reports an up for every held button and key and ends every touch, in the current frame.
    // For focus loss: a backend that notices it while polling reports InputEvent::FocusLost
    // instead, so that the release lands in order among that frame's events.
    void ReleaseAll();

    /* POINTER */

    // Pressed this frame (button 0..2; other numbers read false).
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    // Released this frame.
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    // Held once all of this frame's events are applied.
    [[nodiscard]] bool GetMouseButton(int button) const;
    // Pixels, origin bottom-left, y up; where the pointer last moved to, (0, 0) before it ever did.
    [[nodiscard]] glm::vec2 MousePosition() const { return mousePosition_; }

    /* TOUCHES */

    // Fingers down this frame plus those that lifted this frame, in the order they touched down.
    [[nodiscard]] int TouchCount() const { return touchCount_; }
    [[nodiscard]] Touch GetTouch(int index) const;

    /* KEYS AND AXES */

    [[nodiscard]] bool GetKeyDown(Key key) const;
    [[nodiscard]] bool GetKeyUp(Key key) const;
    [[nodiscard]] bool GetKey(Key key) const;
    // "Horizontal": -1 for A or LeftArrow, +1 for D or RightArrow; "Vertical": -1 for S or
    // DownArrow, +1 for W or UpArrow; 0 when both sides or neither are held. Other names read 0
    // and log one warning per name.
    [[nodiscard]] float GetAxis(std::string_view name) const;

    /* DIAGNOSTICS */

    // Events the backend reported this frame beyond InputEventBuffer::CAPACITY; they were lost.
    [[nodiscard]] int DroppedEventCount() const { return droppedEvents_; }

private:
    // Distinct unknown axis names remembered so each warns once; past this we stop warning.
    static constexpr int MAX_WARNED_AXES = 16;

    void Apply(const InputEvent& event);
    void ForgetEndedTouches();
    [[nodiscard]] Touch* FindActiveTouch(int fingerId);
    void WarnUnknownAxis(std::string_view name) const;

    InputBackend* backend_ = nullptr;
    InputEventBuffer events_;
    std::int64_t frame_ = 0; // last frame latched; 0 before the first
    int droppedEvents_ = 0;
    bool warnedDropped_ = false;

    std::array<bool, MOUSE_BUTTON_COUNT> buttonsHeld_{};
    std::array<bool, MOUSE_BUTTON_COUNT> buttonsDown_{};
    std::array<bool, MOUSE_BUTTON_COUNT> buttonsUp_{};
    glm::vec2 mousePosition_{0.0f};

    std::array<Touch, MAX_TOUCHES> touches_{};
    int touchCount_ = 0;

    std::array<bool, KEY_COUNT> keysHeld_{};
    std::array<bool, KEY_COUNT> keysDown_{};
    std::array<bool, KEY_COUNT> keysUp_{};

    // Asking for an axis is a read, but the first read of an unknown name leaves a log line.
    mutable std::array<std::string, MAX_WARNED_AXES> warnedAxes_{};
    mutable int warnedAxisCount_ = 0;
};

} // namespace sky::platform
