// The shapes a melee swing's damage area can take: flat ones for the 2D physics, solid ones for
// the 3D world. Named for scene files.
#pragma once

#include <cstdint>

#include "platform/core/TypeInfo.h"

namespace sky::throwing {

enum class MeleeDamageAreaShapes : std::uint8_t {
    Rectangle = 0,
    Circle = 1,
    Box = 2,
    Sphere = 3,
};

} // namespace sky::throwing

namespace sky::platform {

template <> struct EnumNames<throwing::MeleeDamageAreaShapes> {
    static constexpr EnumValue values[] = {{"Rectangle", 0}, {"Circle", 1}, {"Box", 2}, {"Sphere", 3}};
};

} // namespace sky::platform
