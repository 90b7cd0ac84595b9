/*
 * Follows the hit's collider reference to its body or transform, resolving it anew on each call
 * and giving null once the collider is gone.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::platform {

RigidBody* RaycastHit::GetRigidBody() const {
    const Collider* hit = collider.Get();
    return hit ? hit->GetAttachedRigidBody() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    const Collider* hit = collider.Get();
    return hit ? &hit->GetTransform() : nullptr;
}

} // namespace sky::platform
