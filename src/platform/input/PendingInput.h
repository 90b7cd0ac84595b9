// PendingInput: the events a device backend (the window, the page) has taken since the last
// frame, handed to the input model at the next poll. A fast mouse reports many moves a frame and
// only where it ended matters, so a move right after a move replaces it. Past its capacity events
// are dropped and counted, with one warning naming the device. Never allocates.
#pragma once

#include <array>
#include <cstddef>

#include "platform/core/Log.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputEventBuffer.h"

namespace sky::platform {

class PendingInput {
public:
    // Events held between two frames.
    static constexpr int Capacity = 256;

    // `device` names the source in the warning ("window", "page"); it must outlive this.
    explicit PendingInput(const char* device) : device_(device) {}

    void Push(const InputEvent& event) {
        if (event.kind == InputEventKind::PointerMoved && count_ > 0 &&
            events_[Last()].kind == InputEventKind::PointerMoved) {
            events_[Last()] = event;
            return;
        }
        if (count_ == Capacity) {
            if (dropped_++ == 0) {
                Log::Warning("INPUT: ", device_, " event queue full; dropping input until the next frame");
            }
            return;
        }
        events_[static_cast<std::size_t>(count_++)] = event;
    }

    // Hands every held event to `out`, oldest first, and empties the queue.
    void MoveTo(InputEventBuffer& out) {
        for (int i = 0; i < count_; ++i) {
            out.Push(events_[static_cast<std::size_t>(i)]);
        }
        count_ = 0;
    }

    [[nodiscard]] int Count() const { return count_; }
    // Events lost because the queue was full, since start-up.
    [[nodiscard]] int Dropped() const { return dropped_; }

private:
    [[nodiscard]] std::size_t Last() const { return static_cast<std::size_t>(count_ - 1); }

    const char* device_;
    std::array<InputEvent, Capacity> events_{};
    int count_ = 0;
    int dropped_ = 0;
};

} // namespace sky::platform
