// ThrowAim: the launch power that carries a thrown weapon through a given point: the thrower's
// launch flight (throwing/LaunchFlight.h) solved for the power. Pure maths.
#pragma once

#include <glm/vec3.hpp>

#include "throwing/LaunchFlight.h"

namespace sky::runner {

using throwing::LaunchModel;

struct AimSolution {
    // The power to launch with, always within the limits asked for.
    float power = 0.0f;
    // Whether a power within the limits passes through the point; when not, `power` is the
    // nearest limit: the lower one for a point too close, the upper one for anything out of reach.
    bool reachable = false;
};

// The power between `minPower` and `maxPower` whose flight passes through `point`. A point
// behind the launch, above the line the push starts along, or with no gravity to bring the
// weapon down onto it is out of reach.
[[nodiscard]] AimSolution PowerThrough(const LaunchModel& launch, glm::vec3 point, float minPower,
                                       float maxPower);

} // namespace sky::runner
