// How the script is kept and played: entries sorted by frame with a cursor, so a poll walks
// only the entries of its own frame.
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <cassert>

namespace sky::platform {

void ScriptedInput::PressAt(std::int64_t frame, glm::vec2 position) {
    EventAt(frame, InputEvent::PointerMoved(position));
    EventAt(frame, InputEvent::ButtonDown(0));
}

void ScriptedInput::ReleaseAt(std::int64_t frame) {
    EventAt(frame, InputEvent::ButtonUp(0));
}

void ScriptedInput::TapAt(std::int64_t frame, glm::vec2 position) {
    PressAt(frame, position);
    ReleaseAt(frame);
}

void ScriptedInput::MovePointerAt(std::int64_t frame, glm::vec2 position) {
    EventAt(frame, InputEvent::PointerMoved(position));
}

void ScriptedInput::KeyDownAt(std::int64_t frame, Key key) {
    EventAt(frame, InputEvent::KeyDown(key));
}

void ScriptedInput::KeyUpAt(std::int64_t frame, Key key) {
    EventAt(frame, InputEvent::KeyUp(key));
}

void ScriptedInput::HoldBetween(std::int64_t firstFrame, std::int64_t lastFrame, glm::vec2 position) {
    assert(firstFrame <= lastFrame && "a hold ends no earlier than it starts");
    PressAt(firstFrame, position);
    ReleaseAt(lastFrame);
}

void ScriptedInput::EventAt(std::int64_t frame, const InputEvent& event) {
    // That frame has been played; keeping the entry would only make it look pending.
    if (frame <= polledFrame_) {
        return;
    }
    // After every entry of the same frame, so a frame's entries keep the order they were added.
    // Every entry before the cursor belongs to a polled frame, so this lands at or after it.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), frame,
                                     [](std::int64_t f, const Entry& entry) { return f < entry.frame; });
    entries_.insert(at, Entry{frame, event});
}

void ScriptedInput::Poll(std::int64_t frame, InputEventBuffer& out) {
    // Frames the caller skipped are passed: their entries are never delivered.
    while (cursor_ < entries_.size() && entries_[cursor_].frame < frame) {
        ++cursor_;
    }
    while (cursor_ < entries_.size() && entries_[cursor_].frame == frame) {
        out.Push(entries_[cursor_].event);
        ++cursor_;
    }
    polledFrame_ = std::max(polledFrame_, frame);
}

} // namespace sky::platform
