// WeaponScript: the flight of a throwable weapon. It holds the launch power the thrower charges,
// applies the one launch force, keeps the flying weapon pointed along its velocity with its trail
// shown, and makes it stick at its first physical contact ("CHECKPOS"). Gravity and that force
// make the arc. Sits on the weapon's root with its rigid body and WeaponTrigger.
#pragma once

#include <glm/glm.hpp>

#include "flow/ThrownWeapon.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class FeedbackSet;
class RigidBody;
} // namespace sky::platform

namespace sky::throwing {

class ThrowController;

class WeaponScript : public platform::Component, public flow::ThrownWeapon {
public:
    /* SETTINGS (on the weapon template) */
    // Trail effect, shown while the weapon flies; optional.
    platform::Ref<platform::Entity> trail;
    // The visible model, a child of the weapon; optional.
    platform::Ref<platform::Transform> model;
    // Launch power: charged by the player, drawn by an opponent, reset by the launch. Usually 1.
    float minVelocity = 1.0f;
    // Upper limit of charging and of an opponent's draw. Usually 1.
    float maxVelocity = 1.0f;
    // Upward factor of the launch force when the launch gives no angle of its own. Usually 45.
    float firingAngle = 45.0f;
    // Played at a contact of the player's weapon; optional.
    platform::Ref<platform::FeedbackSet> HitShieldFeedBack;

    /* STATE */
    // The owning thrower; set by its weapon set-up.
    platform::Ref<ThrowController> throwCtrl;
    // Flying or being pulled; cleared at the first contact.
    bool activated = false;
    // The model's local pose when the weapon started (Euler degrees).
    glm::vec3 origLocPos{0.0f};
    glm::vec3 origLocRot{0.0f};
    platform::Ref<platform::RigidBody> localRgb;
    // The body's velocity at the end of the last frame's update.
    glm::vec3 lastFrameVelocity{0.0f};
    platform::Ref<platform::Transform> thisTrans;
    // The power every launch returns minVelocity to.
    float minVelocityStart = 1.0f;
    // Stuck: the weapon's per-frame work has ended for good.
    bool stopIt = false;

    /* OPERATIONS */
    // Pushes the weapon once, in its own axes: sideways and forward by _dir, up by _angle (0:
    // firingAngle), each times the power. The y of _dir is not used.
    void SetForce(glm::vec3 _dir, float _angle);
    // Shows the model again in its start-up pose.
    void ResetModel();
    void InitializeFeedbacks();
    // Out of sight and out of play for good: model and trail hidden, no longer flying. For a
    // weapon frozen by a pull whose catch went to the next weapon.
    void PutAway();
    // Launched and not yet stuck or caught: what it touches now is a hit. A weapon stuck in
    // the physics step being reported still counts as flying, so that what it touched on its way
    // in counts whatever order that step's contacts come in.
    [[nodiscard]] bool InFlight() const override;
    // throwCtrl's entity, or null.
    [[nodiscard]] const platform::Entity* ThrowerEntity() const override;

    /* LIFECYCLE AND CONTACTS */
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    static void Describe(platform::TypeInfo<WeaponScript>& t);

private:
    // The physics time of the step in which the weapon stuck; below 0 while it has not.
    double stuckAtFixedTime_ = -1.0;
};

} // namespace sky::throwing
