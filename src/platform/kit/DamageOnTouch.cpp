/*
 * Damages what enters or stays in a trigger area, in 3D and 2D alike. Each trigger callback goes
 * through Touch, which turns the collider into an entity, and then Colliding, which filters it,
 * asks its Health to take the damage and may push it away. The ignore list and the owner are
 * consulted on every contact, so changes to them apply from the next callback.
 */
#include "platform/kit/DamageOnTouch.h"

#include <algorithm>

#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "platform/kit/Health.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace sky::platform {

/* IGNORE LIST */

void DamageOnTouch::IgnoreGameObject(Entity* entity) {
    // Entities destroyed since they were added read as null: make room rather than grow.
    std::erase_if(ignored_, [](const Ref<Entity>& ignored) { return !ignored; });
    // Null and duplicates are refused, so one StopIgnoringObject call is enough to undo any number
    // of adds.
    if (entity != nullptr && std::find(ignored_.begin(), ignored_.end(), entity) == ignored_.end()) {
        ignored_.emplace_back(entity);
    }
}

void DamageOnTouch::StopIgnoringObject(Entity* entity) {
    std::erase_if(ignored_, [entity](const Ref<Entity>& ignored) { return ignored == entity; });
}

void DamageOnTouch::ClearIgnoreList() {
    ignored_.clear();
}

// Walks from the entity up to its root, so ignoring a parent also covers its children. An unset
// owner matches nothing, since the loop never compares a null entity.
bool DamageOnTouch::IsIgnored(const Entity& entity) const {
    const Entity* owner = Owner.Get();
    for (const Entity* e = &entity; e != nullptr; e = e->GetParent()) {
        if (e == owner) {
            return true;
        }
        for (const Ref<Entity>& ignored : ignored_) {
            if (ignored == e) {
                return true;
            }
        }
    }
    return false;
}

/* TOUCH STEP */

void DamageOnTouch::Colliding(Entity& touched) {
    if (!CanDamage(touched)) {
        return;
    }
    // CanDamage has just found this component, so the pointer is not null.
    Health& health = *touched.GetComponent<Health>();
    Entity& instigator = Owner ? *Owner : GetEntity();
    const bool damaged = health.Damage(DamageCaused, &instigator, InvincibilityDuration);
    // Stay callbacks repeat the attempt, so the push depends on Damage reporting success;
    // otherwise refused hits would keep adding impulses.
    if (damaged && Knockback == KnockbackStyles::AddForce && !health.IsDead()) {
        ApplyKnockback(touched);
    }
}

bool DamageOnTouch::CanDamage(const Entity& touched) const {
    if (!TargetLayerMask.Contains(touched.GetLayer()) || IsIgnored(touched)) {
        return false;
    }
    const Health* health = touched.GetComponent<Health>();
    return health != nullptr && health->IsActiveAndEnabled();
}

// Needs a non-kinematic 3D RigidBody on the touched entity itself; without one the damage stands
// but nothing is pushed.
void DamageOnTouch::ApplyKnockback(Entity& touched) {
    RigidBody* body = touched.GetComponent<RigidBody>();
    if (body == nullptr || body->IsKinematic()) {
        return;
    }
    const Transform& area = GetTransform();
    const glm::vec3 forward = area.Forward();
    glm::vec3 away = touched.GetTransform().GetPosition() - area.GetPosition();
    // Height is dropped so that it neither tilts nor shortens the horizontal push.
    away.y = 0.0f;
    // Straight above or below the area there is no "away": push along the area's forward.
    if (glm::dot(away, away) < 1e-8f) {
        away = {forward.x, 0.0f, forward.z};
    }
    // Forward may itself be vertical and flatten to zero, which normalize would turn into NaN. An
    // offset of (3, 2, 4) becomes (0.6, 0, 0.8); with KnockbackForce (10, 5, 0) the impulse is (6,
    // 5, 8).
    away = glm::dot(away, away) < 1e-8f ? VectorForward : glm::normalize(away);
    body->AddForce(away * KnockbackForce.x + VectorUp * KnockbackForce.y + forward * KnockbackForce.z,
                   ForceMode::Impulse);
}

/* CONTACTS */

void DamageOnTouch::Touch(Collider& other) {
    // A collider attached to a body counts as the body's entity, so layer, Health and ignore
    // checks start there, not at the collider's own entity.
    RigidBody* body = other.GetAttachedRigidBody();
    Colliding(body != nullptr ? body->GetEntity() : other.GetEntity());
}

void DamageOnTouch::Touch(Collider2D& other) {
    Rigidbody2D* body = other.GetAttachedRigidbody();
    Colliding(body != nullptr ? body->GetEntity() : other.GetEntity());
}

void DamageOnTouch::OnTriggerEnter(Collider& other) {
    Touch(other);
}

void DamageOnTouch::OnTriggerStay(Collider& other) {
    Touch(other);
}

void DamageOnTouch::OnTriggerEnter2D(Collider2D& other) {
    Touch(other);
}

void DamageOnTouch::OnTriggerStay2D(Collider2D& other) {
    Touch(other);
}

void DamageOnTouch::Describe(TypeInfo<DamageOnTouch>& t) {
    t.Field("TargetLayerMask", &DamageOnTouch::TargetLayerMask);
    t.Field("DamageCaused", &DamageOnTouch::DamageCaused);
    t.Field("Knockback", &DamageOnTouch::Knockback);
    t.Field("KnockbackForce", &DamageOnTouch::KnockbackForce);
    t.Field("InvincibilityDuration", &DamageOnTouch::InvincibilityDuration);
    t.Field("Owner", &DamageOnTouch::Owner);
    t.Operation("IgnoreGameObject", &DamageOnTouch::IgnoreGameObject);
    t.Operation("StopIgnoringObject", &DamageOnTouch::StopIgnoringObject);
    t.Operation("ClearIgnoreList", &DamageOnTouch::ClearIgnoreList);
}

} // namespace sky::platform
