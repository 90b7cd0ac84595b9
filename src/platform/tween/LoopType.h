// How a looping tween plays its second and later rounds. Named for the reflection registry so
// that a component can expose it as a settings field.
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::platform {

enum class LoopType {
    // Every round starts again from the start value.
    Restart,
    // Rounds alternate forwards and backwards (the backward round is the forward one played in
    // reverse, ease included), so the tween swings back and forth.
    Yoyo,
};

// Loop count that never ends.
inline constexpr int INFINITE_LOOPS = -1;

template <> struct EnumNames<LoopType> {
    static constexpr EnumValue values[] = {{"Restart", 0}, {"Yoyo", 1}};
};

} // namespace sky::platform
