// A backend that plays back input written ahead of time, frame by frame: for tests, replays
// and tools. Allocates only while the script is written, never when polled. Depends on
// InputBackend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/InputBackend.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Key.h"

namespace sky::platform {

// Entries for one frame are delivered in the order they were added. Entries for a frame that
// has already been polled (or skipped over) are never delivered.
class ScriptedInput final : public InputBackend {
public:
    // Moves the pointer to `position` (pixels, origin bottom-left), then presses button 0.
    void PressAt(std::int64_t frame, glm::vec2 position = {});
    // Releases button 0 where the pointer is.
    void ReleaseAt(std::int64_t frame);
    // Moves the pointer, presses and releases button 0, all in one frame.
    void TapAt(std::int64_t frame, glm::vec2 position = {});
    void MovePointerAt(std::int64_t frame, glm::vec2 position);
    void KeyDownAt(std::int64_t frame, Key key);
    void KeyUpAt(std::int64_t frame, Key key);
    // Presses button 0 at `position` in `firstFrame` and releases it in `lastFrame`.
    void HoldBetween(std::int64_t firstFrame, std::int64_t lastFrame, glm::vec2 position = {});
    // Any event, for what the helpers above do not cover (touches, focus loss).
    void EventAt(std::int64_t frame, const InputEvent& event);

    void Poll(std::int64_t frame, InputEventBuffer& out) override;

    // Entries still waiting for their frame.
    [[nodiscard]] int PendingCount() const { return static_cast<int>(entries_.size() - cursor_); }

private:
    struct Entry {
        std::int64_t frame;
        InputEvent event;
    };

    // Sorted by frame; entries of one frame in the order added.
    std::vector<Entry> entries_;
    // First entry not yet delivered or skipped.
    std::size_t cursor_ = 0;
    // Last frame polled; 0 before the first poll.
    std::int64_t polledFrame_ = 0;
};

} // namespace sky::platform
