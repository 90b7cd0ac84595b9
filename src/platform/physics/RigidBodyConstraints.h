// Which world axes a rigid body may not move along or turn about. Flags: combine with |.
#pragma once

#include <cstdint>

#include "platform/core/TypeInfo.h"

namespace sky::platform {

enum class RigidBodyConstraints : std::uint8_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

[[nodiscard]] constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr bool HasAny(RigidBodyConstraints set, RigidBodyConstraints flags) {
    return (set & flags) != RigidBodyConstraints::None;
}

// NOTE: a scene file names one of these; other combinations can only be set from code.
template <> struct EnumNames<RigidBodyConstraints> {
    static constexpr EnumValue values[] = {
        {"None", 0},
        {"FreezePositionX", 1 << 1},
        {"FreezePositionY", 1 << 2},
        {"FreezePositionZ", 1 << 3},
        {"FreezeRotationX", 1 << 4},
        {"FreezeRotationY", 1 << 5},
        {"FreezeRotationZ", 1 << 6},
        {"FreezePosition", 14},
        {"FreezeRotation", 112},
        {"FreezeAll", 126},
    };
};

} // namespace sky::platform
