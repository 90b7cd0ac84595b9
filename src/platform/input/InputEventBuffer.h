// A frame's worth of input events in a fixed array, so that polling a backend never allocates.
// Events past capacity are dropped and counted. Depends on InputEvent.
#pragma once

#include <array>
#include <cassert>

#include "platform/input/InputEvent.h"

namespace sky::platform {

class InputEventBuffer {
public:
    // Events kept per frame; a frame of frantic tapping reports a dozen or so.
    static constexpr int CAPACITY = 64;

    // Appends an event in the order it happened; when full, drops it, counts it and returns false.
    bool Push(const InputEvent& event) {
        if (size_ == CAPACITY) {
            ++dropped_;
            return false;
        }
        events_[size_++] = event;
        return true;
    }

    void Clear() {
        size_ = 0;
        dropped_ = 0;
    }

    [[nodiscard]] int Size() const { return size_; }
    // Events refused since the last Clear because the buffer was full.
    [[nodiscard]] int Dropped() const { return dropped_; }

    [[nodiscard]] const InputEvent& operator[](int index) const {
        assert(index >= 0 && index < size_);
        return events_[index];
    }
    [[nodiscard]] const InputEvent* begin() const { return events_.data(); }
    [[nodiscard]] const InputEvent* end() const { return events_.data() + size_; }

private:
    std::array<InputEvent, CAPACITY> events_{};
    int size_ = 0;
    int dropped_ = 0;
};

} // namespace sky::platform
