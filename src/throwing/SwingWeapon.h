// SwingWeapon: a melee weapon for a kit Character. A use waits InitialDelay, switches on a damage
// area for ActiveDuration and switches it off; the area (a trigger of the chosen shape carrying
// AddForceOnTouch) is made once, at initialisation, as a child of the weapon. A use during an
// attack starts no second one. Extends the kit's CharacterWeapon. Depends on the 3D and 2D physics.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/kit/CharacterWeapon.h"
#include "platform/kit/DamageOnTouch.h"
#include "platform/physics/Collider.h"
#include "platform/physics2d/Collider2D.h"
#include "throwing/AddForceOnTouch.h"
#include "throwing/MeleeDamageAreaShapes.h"

namespace sky::throwing {

class SwingWeapon final : public platform::CharacterWeapon {
public:
    /* SETTINGS */
    // Shape of the area's trigger. Rectangle and Circle meet only 2D colliders; a 3D scene sets
    // Box or Sphere. Usually Rectangle.
    MeleeDamageAreaShapes DamageAreaShape = MeleeDamageAreaShapes::Rectangle;
    // Size of a box or rectangle, weapon units; x is the diameter of a circle or sphere.
    glm::vec3 AreaSize{1.0f, 1.0f, 0.0f};
    // Where the area sits, in the weapon's axes and units.
    glm::vec3 AreaOffset{1.0f, 0.0f, 0.0f};
    // Seconds from a use to the area switching on. Usually 0.
    float InitialDelay = 0.0f;
    // Seconds the area stays on. Usually 1.
    float ActiveDuration = 1.0f;
    // Layers the damage applies to (every touched body is batted whatever its layer).
    platform::LayerMask TargetLayerMask;
    // Hit points per touch. Usually 10.
    int DamageCaused = 10;
    platform::KnockbackStyles Knockback = platform::KnockbackStyles::None;
    // Newton-seconds of the knockback, x away and y up; passed on with z = 0. Usually (10, 2).
    glm::vec2 KnockbackForce{10.0f, 2.0f};
    // Seconds a damaged target refuses further damage. Usually 0.5.
    float InvincibilityDuration = 0.5f;
    // Whether the wielder's own area may damage it. Usually false.
    bool CanDamageOwner = false;
    // Launch elevation of batted bodies, degrees. Usually 30.
    float Angel = 30.0f;
    // Range of the launch distance ahead of the wielder, world units. Usually 15 to 30.
    float MinZDist = 15.0f;
    float MaxZDist = 30.0f;

    /* STATE */
    platform::Ref<platform::Entity> _damageArea;
    // Only one of the two exists, by shape.
    platform::Ref<platform::Collider> _damageAreaCollider;
    platform::Ref<platform::Collider2D> _damageAreaCollider2D;
    platform::Ref<AddForceOnTouch> _damageOnTouch;
    // Between an attack's start and its area switching off.
    bool _attackInProgress = false;

    /* STEPS */
    void Initialization() override;
    void WeaponUse() override;

    /* OPERATIONS */
    void CreateDamageArea();
    platform::Routine MeleeWeaponAttack();
    void EnableDamageArea();
    void DisableDamageArea();

    /* LIFECYCLE */
    // An attack cut short by deactivation ends there: its area goes off and the next use after
    // reactivation starts a fresh one.
    void OnDisable() override;

    static void Describe(platform::TypeInfo<SwingWeapon>& t);

private:
    void SetAreaEnabled(bool enabled);
};

} // namespace sky::throwing
