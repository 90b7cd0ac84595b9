// How a rigid body looks for contacts between its positions at two physics steps.
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::platform {

enum class CollisionDetectionMode {
    // Only where the body is at each step: a fast, thin body can pass through a thin wall.
    Discrete = 0,
    // The three continuous modes sweep a sphere along the step's motion and stop the body at the
    // first solid thing in its way. Bullet has one such test, so they behave alike.
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

template <> struct EnumNames<CollisionDetectionMode> {
    static constexpr EnumValue values[] = {
        {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3}};
};

} // namespace sky::platform
