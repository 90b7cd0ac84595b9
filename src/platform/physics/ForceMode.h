// How RigidBody::AddForce reads its vector.
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::platform {

enum class ForceMode {
    // Newtons, acting over the next physics step (velocity changes by force / mass * step).
    Force = 0,
    // Newton-seconds, at once (velocity changes by impulse / mass).
    Impulse = 1,
    // Units per second added to the velocity at once, whatever the mass.
    VelocityChange = 2,
    // Units per second squared, acting over the next physics step, whatever the mass.
    Acceleration = 5,
};

template <> struct EnumNames<ForceMode> {
    static constexpr EnumValue values[] = {
        {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}};
};

} // namespace sky::platform
