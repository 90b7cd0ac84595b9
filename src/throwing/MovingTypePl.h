// MovingTypePl: how a thrower travels from one section to the next.
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::throwing {

enum class MovingTypePl {
    // Put at the next standing mark at once.
    Teleport = 0,
    // Runs there along a curve, which a jump pad turns into a jump.
    Run = 1,
};

} // namespace sky::throwing

namespace sky::platform {

template <> struct EnumNames<throwing::MovingTypePl> {
    static constexpr EnumValue values[] = {{"Teleport", 0}, {"Run", 1}};
};

} // namespace sky::platform
