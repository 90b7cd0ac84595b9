// Joining and leaving physics, and the shape-independent questions of a collider.
#include "platform/physics/Collider.h"

#include <cassert>

#include "platform/core/World.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace sky::platform {

Collider::Collider() = default;

Collider::~Collider() = default;

// Both parts are tested because state_ is null until the first join, and a state can exist without
// a world.
bool Collider::IsInPhysics() const {
    return state_ && state_->world;
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ != trigger) {
        isTrigger_ = trigger;
        ShapeChanged();
    }
}

void Collider::SetCenter(glm::vec3 center) {
    // Misuse, loud where asserts are on; a release build keeps the centre it had.
    assert(IsFinite(center) && "a collider's centre must be finite");
    if (IsFinite(center)) {
        center_ = center;
        ShapeChanged();
    }
}

// Outside physics there is nothing to update: GetWorldShape and GetWorldPose read the fields
// afresh when called.
void Collider::ShapeChanged() {
    if (IsInPhysics()) {
        state_->world->ColliderChanged(*this);
    }
}

RigidBody* Collider::GetAttachedRigidBody() const {
    // In physics the recorded owner is enough; outside it, the owner is searched for on each call.
    return IsInPhysics() ? state_->owner : bullet::BulletWorld::FindOwner(*this);
}

Pose Collider::GetWorldPose() const {
    const Transform& transform = GetTransform();
    // TransformPoint applies the scale to the centre too: (0, 1, 0) under a uniform scale of 2
    // lies two units from the entity's origin. The pose itself carries no scale, since
    // GetWorldShape puts that into the sizes.
    return {transform.TransformPoint(center_), transform.GetRotation()};
}

Bounds Collider::GetBounds() const {
    return WorldBounds(GetWorldShape(), GetWorldPose());
}

glm::vec3 Collider::ClosestPointOnBounds(glm::vec3 point) const {
    return GetBounds().ClosestPoint(point);
}

void Collider::OnEnable() {
    Physics(GetWorld()).Bullet().AddCollider(*this);
}

void Collider::OnDisable() {
    // Skips removal when the collider has no state or no world, where the call below would
    // dereference null.
    if (IsInPhysics()) {
        state_->world->RemoveCollider(*this);
    }
}

void Collider::Describe(TypeInfo<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger_);
    t.Field("center", &Collider::center_);
    t.Operation("SetTrigger", &Collider::SetTrigger);
}

} // namespace sky::platform
