// The flight in closed form. The push of power p, acting for one step dt on mass m, gives a speed
// of k·p per unit of push, k = dt/m. After n steps (t = n·dt) the step-by-step integration
// (velocity first, then position, gravity g in every step) has put the weapon at
//     forward = |dir.xz|·k·p·t,   height = origin.y + firingAngle·k·p·t − ½·g·(t² + t·dt).
// Forward and upward speed grow with the power alike, so the climb per unit of forward travel is
// fixed by the direction alone, and only gravity's share depends on the time taken.
#include "runner/ThrowAim.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace sky::runner {

AimSolution PowerThrough(const LaunchModel& launch, glm::vec3 point, float minPower, float maxPower) {
    const AimSolution outOfReach{maxPower, false};
    const glm::dvec2 along(launch.direction.x, launch.direction.z);
    const double alongLength = glm::length(along);
    const double stepSeconds = launch.stepSeconds;
    const double fall = -static_cast<double>(launch.gravity);
    if (alongLength <= 0.0 || launch.mass <= 0.0f || stepSeconds <= 0.0 || fall <= 0.0) {
        return outOfReach;
    }
    const glm::dvec2 offset(point.x - launch.origin.x, point.z - launch.origin.z);
    const double distance = glm::dot(offset, along / alongLength);
    if (distance <= 0.0) {
        return outOfReach;
    }
    // How far gravity must have pulled the weapon below the straight line of the push.
    const double drop =
        static_cast<double>(launch.origin.y) + distance * launch.firingAngle / alongLength - point.y;
    if (drop <= 0.0) {
        return outOfReach;
    }
    // ½·g·(t² + t·dt) = drop, solved for the time of flight t.
    const double seconds = 0.5 * (std::sqrt(stepSeconds * stepSeconds + 8.0 * drop / fall) - stepSeconds);
    const double forwardPerPower = alongLength * stepSeconds / launch.mass;
    const double power = distance / (forwardPerPower * seconds);
    if (power > maxPower) {
        return outOfReach;
    }
    if (power < minPower) {
        return {minPower, false};
    }
    return {static_cast<float>(power), true};
}

} // namespace sky::runner
