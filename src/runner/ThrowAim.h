// ThrowAim: the launch power that carries a thrown weapon through a given point. Pure maths on the
// thrower's launch: one push of (dir.x, firingAngle, dir.z) times the power over one physics step
// on the weapon's mass, then gravity alone, integrated step by step the way the physics world does.
// Depends on GLM only.
#pragma once

#include <glm/vec3.hpp>

namespace sky::runner {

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
