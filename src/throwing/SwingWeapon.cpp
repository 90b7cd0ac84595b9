// The damage area is built from code, once, so that a weapon set up in a scene needs only its
// sizes and timings; it starts switched off.
#include "throwing/SwingWeapon.h"

#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/kit/Character.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace sky::throwing {

// The area is built on the first call only, while the owner is handed to it on every call that
// finds one. AddForceOnTouch compares what it touches with that Owner to spare the wielder from
// being launched.
void SwingWeapon::Initialization() {
    platform::CharacterWeapon::Initialization();
    if (!_damageArea) {
        CreateDamageArea();
        DisableDamageArea();
    }
    if (platform::Character* owner = GetOwner(); owner != nullptr && _damageOnTouch) {
        _damageOnTouch->Owner = &owner->GetEntity();
    }
}

// Each use starts a routine of its own; the one that finds an attack already running ends at once,
// so quick repeated uses neither restart nor lengthen a swing.
void SwingWeapon::WeaponUse() {
    platform::CharacterWeapon::WeaponUse();
    StartRoutine(MeleeWeaponAttack());
}

// Builds a child entity with one trigger collider, a kinematic body of the matching physics and
// the touch component. The settings are copied here, so a number such as MinZDist changed on the
// weapon afterwards does not reach an area already built.
void SwingWeapon::CreateDamageArea() {
    platform::Entity& weapon = GetEntity();
    platform::Entity& area = weapon.CreateChild(weapon.GetName() + "DamageArea");
    area.SetLayer(weapon.GetLayer());
    platform::Transform& place = area.GetTransform();
    // Circles and spheres are moved to the offset; boxes and rectangles carry it as their centre.
    const glm::vec3 offsetPosition = GetTransform().GetPosition() + GetTransform().GetRotation() * AreaOffset;

    switch (DamageAreaShape) {
    case MeleeDamageAreaShapes::Rectangle: {
        auto& box = area.AddComponent<platform::BoxCollider2D>();
        box.offset = {AreaOffset.x, AreaOffset.y};
        box.size = {AreaSize.x, AreaSize.y};
        box.isTrigger = true;
        _damageAreaCollider2D = &box;
        break;
    }
    case MeleeDamageAreaShapes::Circle: {
        place.SetPosition(offsetPosition);
        auto& circle = area.AddComponent<platform::CircleCollider2D>();
        // AreaSize.x is the diameter, so 2 gives a radius of 1; the other sizes play no part in a
        // circle or a sphere.
        circle.radius = AreaSize.x / 2.0f;
        circle.isTrigger = true;
        _damageAreaCollider2D = &circle;
        break;
    }
    case MeleeDamageAreaShapes::Box: {
        auto& box = area.AddComponent<platform::BoxCollider>();
        box.SetCenter(AreaOffset);
        box.SetSize(AreaSize);
        box.SetTrigger(true);
        _damageAreaCollider = &box;
        break;
    }
    case MeleeDamageAreaShapes::Sphere: {
        place.SetPosition(offsetPosition);
        auto& sphere = area.AddComponent<platform::SphereCollider>();
        sphere.SetRadius(AreaSize.x / 2.0f);
        sphere.SetTrigger(true);
        _damageAreaCollider = &sphere;
        break;
    }
    }
    // The collider reference filled in by the switch tells which physics the area belongs to, and
    // the body has to be of the same kind. Kinematic keeps gravity and impacts from carrying the
    // area off the weapon.
    if (_damageAreaCollider2D) {
        auto& body = area.AddComponent<platform::Rigidbody2D>();
        body.bodyType = platform::RigidbodyType2D::Kinematic;
        body.sleepMode = platform::RigidbodySleepMode2D::NeverSleep;
    } else {
        area.AddComponent<platform::RigidBody>().SetKinematic(true);
    }

    auto& touch = area.AddComponent<AddForceOnTouch>();
    touch.TargetLayerMask = TargetLayerMask;
    touch.DamageCaused = DamageCaused;
    touch.Knockback = Knockback;
    // The push sideways and up is passed on, with the z component fixed at zero.
    touch.KnockbackForce = {KnockbackForce.x, KnockbackForce.y, 0.0f};
    touch.InvincibilityDuration = InvincibilityDuration;
    touch.MinDist = MinZDist;
    touch.MaxDist = MaxZDist;
    touch.Angel = Angel;
    // This exempts the owner from damage only. Launching is refused separately by AddForceOnTouch,
    // so an owner who can be damaged is still not batted by the swing.
    if (!CanDamageOwner) {
        if (platform::Character* owner = GetOwner()) {
            touch.IgnoreGameObject(&owner->GetEntity());
        }
    }
    _damageArea = &area;
    _damageOnTouch = &touch;
}

// Runs one swing: wait, area on, wait, area off. With a delay of 0.1 and an active time of 0.5,
// the area is on from about 0.1 to 0.6 seconds after the use.
platform::Routine SwingWeapon::MeleeWeaponAttack() {
    if (_attackInProgress) {
        co_return;
    }
    // Set before the first wait, so that a use during the initial delay is refused too.
    _attackInProgress = true;
    co_await platform::Seconds(InitialDelay);
    EnableDamageArea();
    co_await platform::Seconds(ActiveDuration);
    DisableDamageArea();
    _attackInProgress = false;
}

void SwingWeapon::EnableDamageArea() {
    SetAreaEnabled(true);
}

void SwingWeapon::DisableDamageArea() {
    SetAreaEnabled(false);
}

// CreateDamageArea fills in one of the two references, according to the shape, so trying both
// covers every shape; before the area exists neither is set and nothing happens. Only the collider
// is switched: the child entity and its touch component stay as they are.
void SwingWeapon::SetAreaEnabled(bool enabled) {
    if (platform::Collider2D* flat = _damageAreaCollider2D.Get()) {
        flat->SetEnabled(enabled);
    }
    if (platform::Collider* solid = _damageAreaCollider.Get()) {
        solid->SetEnabled(enabled);
    }
}

// Ends a swing that is under way without relying on the routine to reach its last lines. A flag
// left set would make every later attack return at once, and the area would stay on.
void SwingWeapon::OnDisable() {
    if (_attackInProgress) {
        _attackInProgress = false;
        DisableDamageArea();
    }
}

void SwingWeapon::Describe(platform::TypeInfo<SwingWeapon>& t) {
    t.Inherit<platform::CharacterWeapon>();
    t.Field("DamageAreaShape", &SwingWeapon::DamageAreaShape);
    t.Field("AreaSize", &SwingWeapon::AreaSize);
    t.Field("AreaOffset", &SwingWeapon::AreaOffset);
    t.Field("InitialDelay", &SwingWeapon::InitialDelay);
    t.Field("ActiveDuration", &SwingWeapon::ActiveDuration);
    t.Field("TargetLayerMask", &SwingWeapon::TargetLayerMask);
    t.Field("DamageCaused", &SwingWeapon::DamageCaused);
    t.Field("Knockback", &SwingWeapon::Knockback);
    t.Field("KnockbackForce", &SwingWeapon::KnockbackForce);
    t.Field("InvincibilityDuration", &SwingWeapon::InvincibilityDuration);
    t.Field("CanDamageOwner", &SwingWeapon::CanDamageOwner);
    t.Field("Angel", &SwingWeapon::Angel);
    t.Field("MinZDist", &SwingWeapon::MinZDist);
    t.Field("MaxZDist", &SwingWeapon::MaxZDist);
    // These can also be called by name, apart from the routine. Switching the area off this way in
    // mid-swing leaves _attackInProgress set, so a new swing still has to wait for the running one
    // to finish.
    t.Operation("CreateDamageArea", &SwingWeapon::CreateDamageArea);
    t.Operation("EnableDamageArea", &SwingWeapon::EnableDamageArea);
    t.Operation("DisableDamageArea", &SwingWeapon::DisableDamageArea);
}

} // namespace sky::throwing
