// DamageOnTouch: the base of damage areas (a melee swing's hit box, spikes). Its touch step runs
// when a collider enters the area's trigger and again every physics step while it stays inside,
// for 3D and 2D triggers alike; the base damages a touched entity that has Health, sits on a
// target layer and is neither the owner nor ignored, and can knock its rigid body back. Game
// areas extend the touch step. Depends on the core, Health and the 3D and 2D physics.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Health;

// How a damaged target is pushed.
enum class KnockbackStyles : std::uint8_t {
    None = 0,
    // An impulse on the target's rigid body (see KnockbackForce).
    AddForce = 1,
};

template <> struct EnumNames<KnockbackStyles> {
    static constexpr EnumValue values[] = {{"None", 0}, {"AddForce", 1}};
};

// NOTE: the area keeps no record of who is inside; it reacts to each enter and stay as the
// physics reports them. A collider that leaves without an exit (switched off, deactivated,
// destroyed) simply stops being touched, and an area switched off has nothing to forget.
class DamageOnTouch : public Component {
public:
    /* SETTINGS */
    // Layers whose entities it damages. Usually the enemies' (or the player's) layer.
    LayerMask TargetLayerMask;
    // Hit points taken per hit. Usually 10.
    int DamageCaused = 10;
    // Whether a damaged target is pushed. Usually None.
    KnockbackStyles Knockback = KnockbackStyles::None;
    // Newton-seconds of the push: x away from the area across the ground, y upwards, z along
    // the area's forward. Usually (10, 2, 0).
    glm::vec3 KnockbackForce{10.0f, 2.0f, 0.0f};
    // Seconds a damaged target refuses further damage, from this area or any other. Usually 0.5.
    float InvincibilityDuration = 0.5f;
    // Who deals the damage (the wielder); never damaged by its own area. Optional.
    Ref<Entity> Owner;

    /* IGNORE LIST — an ignored entity, and everything below it, takes no damage */
    void IgnoreGameObject(Entity* entity);
    void StopIgnoringObject(Entity* entity);
    void ClearIgnoreList();
    // The owner, an ignored entity, or below one of them.
    [[nodiscard]] bool IsIgnored(const Entity& entity) const;

    /* TOUCH STEP */
    // Called with the touched entity (the entity of the body the touching collider belongs to,
    // or the collider's own entity when it has none) on every enter and stay. The base damages
    // it when it may (CanDamage) and then pushes it back if set. Override to add more; call
    // the base for the damage.
    virtual void Colliding(Entity& touched);
    // On a target layer, not ignored, and carrying Health.
    [[nodiscard]] bool CanDamage(const Entity& touched) const;

    /* CONTACTS */
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;

    static void Describe(TypeInfo<DamageOnTouch>& t);

protected:
    // Pushes the touched entity's rigid body (if it has a dynamic one) by KnockbackForce. Flat
    // 2D bodies have no motion of their own to push.
    void ApplyKnockback(Entity& touched);

private:
    void Touch(Collider& other);
    void Touch(Collider2D& other);

    std::vector<Ref<Entity>> ignored_;
};

} // namespace sky::platform
