/*
 * Looks up the other side's body, entity and transform through its collider on each call, storing
 * none of them.
 */
#include "platform/physics/Collision.h"

#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::platform {

RigidBody* Collision::GetRigidBody() const {
    return other_->GetAttachedRigidBody();
}

Entity& Collision::GetEntity() const {
    const RigidBody* body = GetRigidBody();
    // Colliders sitting on different entities but attached to one body all give that body's
    // entity.
    return body ? body->GetEntity() : other_->GetEntity();
}

Transform& Collision::GetTransform() const {
    return GetEntity().GetTransform();
}

} // namespace sky::platform
