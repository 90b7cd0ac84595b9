// AddForceOnTouch: a melee damage area that also bats what it touches: every touched rigid body is
// launched on a ballistic arc to a random point straight ahead of the wielder, whatever the
// damage rules decided. Extends the kit's DamageOnTouch. Depends on RigidBody and the physics
// world's gravity.
#pragma once

#include <glm/glm.hpp>

#include "platform/kit/DamageOnTouch.h"

namespace sky::platform {
class RigidBody;
}

namespace sky::throwing {

class AddForceOnTouch final : public platform::DamageOnTouch {
public:
    /* SETTINGS — a SwingWeapon overwrites them with its own */
    // Range of the launch distance ahead of the wielder, world units. Usually 10 to 20.
    float MinDist = 10.0f;
    float MaxDist = 20.0f;
    // Launch elevation, degrees. Usually 20.
    float Angel = 20.0f;

    /* STATE */
    // The distance drawn for the last launch, world units.
    float newPower = 0.0f;

    /* OPERATIONS */
    // Damages as the kit does, then launches the touched entity's rigid body unless it is the
    // wielder (the area's owner) or part of it.
    void Colliding(platform::Entity& touched) override;
    // Sends `otherRgb` (dynamic from now on, without drag) towards a point newPower ahead of the
    // wielder. Does nothing without a body.
    void HitBall(platform::RigidBody* otherRgb);
    // The velocity that carries a body from the area's position to `destination` on a ballistic
    // arc leaving at `angle` degrees above the horizontal, under the world's gravity; zero when no
    // such arc exists (straight up or down, a flat angle, or a point out of reach below).
    [[nodiscard]] glm::vec3 BallisticVelocity(glm::vec3 destination, float angle) const;

    static void Describe(platform::TypeInfo<AddForceOnTouch>& t);

private:
    [[nodiscard]] bool IsWielder(const platform::Entity& touched) const;

    // How many ancestors up the launch direction is taken from: the area's parent (the weapon) is
    // the first, and the wielder's root sits three above that in the usual rig.
    static constexpr int LAUNCHER_GENERATIONS = 4;
};

} // namespace sky::throwing
