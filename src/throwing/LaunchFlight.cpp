/*
 * Turns a thrower's present state into launch numbers, and those numbers into points of the
 * flight. LaunchOf takes the snapshot; FlightPoint reads nothing but its arguments, so one
 * snapshot serves a whole row of dots, and a caller may alter it first, as ChargeArc does with the
 * origin's x.
 */
#include "throwing/LaunchFlight.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::throwing {

using namespace platform;

std::optional<LaunchModel> LaunchOf(const ThrowController& thrower) {
    const auto& cycle = thrower.WeaponCycle();
    const WeaponScript* weapon = cycle.weaponScript.Get();
    const RigidBody* body = cycle.weaponRb.Get();
    const Transform* start = thrower.dotStartPoit.Get();
    const Transform* target = thrower.targetPoint.Get();
    if (weapon == nullptr || body == nullptr || start == nullptr || target == nullptr) {
        return std::nullopt;
    }
    World& world = thrower.GetWorld();
    LaunchModel launch;
    launch.origin = start->GetPosition();
    launch.direction = target->GetPosition() - start->GetPosition();
    launch.firingAngle = weapon->firingAngle;
    launch.mass = body->GetMass();
    launch.stepSeconds = world.GetTime().FixedDeltaTime();
    launch.gravity = Physics(world).GetGravity().y;
    return launch;
}

glm::vec3 FlightPoint(const LaunchModel& launch, float power, float seconds) {
    // The height comes from firingAngle alone; direction.y is dropped, so a higher target point
    // does not raise the arc.
    const glm::vec3 push{launch.direction.x, launch.firingAngle, launch.direction.z};
    // Divides by the mass, which LaunchOf passes on untested; ChargeArc turns away a mass of zero
    // or less beforehand.
    const float speedPerPush = launch.stepSeconds / launch.mass * power;
    glm::vec3 point = launch.origin + push * (speedPerPush * seconds);
    // The t·dt term is what stepping adds to the smooth curve: at dt 0.02 and t 0.04, two steps
    // fall 0.0118 units, not 0.0078.
    point.y += 0.5f * launch.gravity * (seconds * seconds + seconds * launch.stepSeconds);
    return point;
}

} // namespace sky::throwing
