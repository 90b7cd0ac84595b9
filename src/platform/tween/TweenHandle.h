// Handles to running tweens and sequences: a slot index plus the slot's generation, the way
// Ref<T> names scene objects. A handle can be kept for as long as you like; once its tween has
// ended (finished, killed, or its target destroyed) it simply reads as no longer active, even
// after the slot has been reused.
#pragma once

#include <cstdint>

namespace sky::platform {

struct TweenHandle {
    // Index into the system's tween slots, plus one, so that zero is the null handle.
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNull() const { return slot == 0; }
    friend bool operator==(TweenHandle, TweenHandle) = default;
};

struct SequenceHandle {
    // Index into the system's sequence slots, plus one, so that zero is the null handle.
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNull() const { return slot == 0; }
    friend bool operator==(SequenceHandle, SequenceHandle) = default;
};

} // namespace sky::platform
