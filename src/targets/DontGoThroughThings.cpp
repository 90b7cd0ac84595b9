// The path is tested once for solids and, where a trigger is nearer, once more with triggers.
#include "targets/DontGoThroughThings.h"

#include <optional>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/TriggerDelivery.h"

namespace sky::targets {

using platform::Collider;
using platform::QueryTriggers;
using platform::RaycastHit;

namespace {

// A collider of this body: the ray meets the body's own shape where it ends the step, and
// what lies inside that shape the simulation sees overlap anyway.
bool IsOwn(const RaycastHit& hit, const platform::RigidBody& body) {
    return hit.GetRigidBody() == &body;
}

// Whether a collider of `body` on `entity` or below it reaches into `bounds`: a weapon's wide
// trigger may touch what its thin solid shape has already left behind.
bool AnyColliderReaches(const platform::Entity& entity, const platform::RigidBody& body,
                        const platform::Bounds& bounds) {
    for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
        const auto* collider = dynamic_cast<const Collider*>(&entity.GetComponentAt(i));
        if (collider != nullptr && collider->IsInPhysics() && collider->GetAttachedRigidBody() == &body &&
            collider->GetBounds().Intersects(bounds)) {
            return true;
        }
    }
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        if (AnyColliderReaches(entity.GetChild(i), body, bounds)) {
            return true;
        }
    }
    return false;
}

} // namespace

void DontGoThroughThings::Start() {
    myBody = GetComponent<platform::RigidBody>();
    // The solid shape decides where the body stops; a trigger riding along is only a sensor.
    for (std::size_t i = 0; i < GetEntity().GetComponentCount(); ++i) {
        auto* collider = dynamic_cast<Collider*>(&GetEntity().GetComponentAt(i));
        if (collider != nullptr &&
            (myCollider.Get() == nullptr || (myCollider->IsTrigger() && !collider->IsTrigger()))) {
            myCollider = collider;
        }
    }
    if (const platform::RigidBody* body = myBody.Get()) {
        previousPosition = body->GetPosition();
    }
    if (const Collider* collider = myCollider.Get()) {
        const glm::vec3 extents = collider->GetBounds().extents;
        minimumExtent = glm::min(glm::min(extents.x, extents.y), extents.z);
        partialExtent = minimumExtent * (1.0f - skinWidth);
        sqrMinimumExtent = minimumExtent * minimumExtent;
    }
}

void DontGoThroughThings::FixedUpdate() {
    platform::RigidBody* body = myBody.Get();
    Collider* own = myCollider.Get();
    if (body == nullptr || own == nullptr) {
        return;
    }
    // NOTE: a kinematic body goes where game code puts it (a weapon carried in the hand, a
    // thrower's teleport to the next section); its jumps are not flights to guard, and setting
    // off every trigger on a teleport's path would be wrong.
    if (body->IsKinematic()) {
        previousPosition = body->GetPosition();
        return;
    }
    const glm::vec3 moved = body->GetPosition() - previousPosition;
    const float movedSq = glm::dot(moved, moved);
    if (movedSq > sqrMinimumExtent && movedSq > 0.0f) {
        const float length = glm::sqrt(movedSq);
        const glm::vec3 direction = moved / length;
        const platform::PhysicsWorld& physics = platform::Physics(GetWorld());

        const std::optional<RaycastHit> nearest =
            physics.Raycast(previousPosition, direction, length, layerMask, QueryTriggers::Collide);
        if (nearest && !IsOwn(*nearest, *body)) {
            Collider* hit = nearest->collider.Get();
            if (hit == nullptr) {
                return;
            }
            if (hit->IsTrigger() && !Overlaps(*hit)) {
                platform::SendTriggerEnter(*hit, *own);
            }
            // A trigger on the path must not hide a wall behind it.
            const std::optional<RaycastHit> solid =
                hit->IsTrigger()
                    ? physics.Raycast(previousPosition, direction, length, layerMask, QueryTriggers::Ignore)
                    : nearest;
            if (solid && !IsOwn(*solid, *body)) {
                if (solid->collider.Get() == nullptr) {
                    return;
                }
                body->SetPosition(solid->point - direction * partialExtent);
            }
        }
    }
    previousPosition = body->GetPosition();
}

bool DontGoThroughThings::Overlaps(const Collider& other) const {
    const platform::RigidBody* body = myBody.Get();
    return body != nullptr && AnyColliderReaches(body->GetEntity(), *body, other.GetBounds());
}

void DontGoThroughThings::Describe(platform::TypeInfo<DontGoThroughThings>& t) {
    t.Field("layerMask", &DontGoThroughThings::layerMask);
    t.Field("skinWidth", &DontGoThroughThings::skinWidth);
}

} // namespace sky::targets
