// LaunchFlight: the flight a thrower's launch gives its weapon, as the physics steps it: one push
// of (dir.x, firingAngle, dir.z) times the power over one physics step on the weapon's mass, then
// gravity alone in every step. The aim dots lay it forwards; the bot's aim solves it for a power.
#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace sky::throwing {

class ThrowController;

// What a launch does with a power; every field is read off the thrower, its weapon and the world.
// NOTE: the push is in the weapon's own axes, which the thrower turns to within a degree of the
// world's for a thrower facing +z (as every thrower along a level does); drag is not modelled.
struct LaunchModel {
    // Where the weapon leaves from, world units; its height is the launch height.
    glm::vec3 origin{0.0f};
    // Target point minus launch point, not normalised; its y is not used. Usually (0, 0, 16).
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    // Upward factor of the push, the weapon's firingAngle. Usually 45 (8 on the knife).
    float firingAngle = 45.0f;
    // The weapon's mass in kilograms. Usually 1.
    float mass = 1.0f;
    // Seconds the push acts: one physics step. Usually 0.02.
    float stepSeconds = 0.02f;
    // Vertical acceleration in units per second squared, negative downwards. Usually -9.81.
    float gravity = -9.81f;
};

// The launch `thrower` would make now with the weapon in its hand, from its launch point towards
// its target point; none while it holds no weapon with a body, or lacks either point.
[[nodiscard]] std::optional<LaunchModel> LaunchOf(const ThrowController& thrower);

// Where a weapon launched with `power` is `seconds` after the launch. In closed form: after n
// steps (t = n·dt) the step-by-step integration (velocity first, then position) has put it at
// origin + push·k·p·t, less ½·g·(t² + t·dt) in height, with k = dt/m.
[[nodiscard]] glm::vec3 FlightPoint(const LaunchModel& launch, float power, float seconds);

} // namespace sky::throwing
