/*
 * Start fills three lists in step, one slot per body, and ResetBomb walks them by the same index
 * to return whatever has come loose since.
 */
#include "targets/ResetMyParts.h"

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace sky::targets {

using platform::RigidBody;

void ResetMyParts::ResetBomb() {
    if (!started_) {
        return;
    }
    const std::size_t count = allBodies.size();
    for (std::size_t i = 0; i < count; ++i) {
        RigidBody* body = allBodies[i].Get();
        // A reference that has gone null keeps its slot, so index i still matches both pose lists.
        if (body == nullptr || body->IsKinematic()) {
            continue;
        }
        body->SetKinematic(true);
        platform::Transform& transform = body->GetTransform();
        // The position is relative to the parent but the rotation is in world space, so a piece
        // under a moved parent returns beside it with its old world rotation.
        transform.SetLocalPosition(startPositions[i]);
        transform.SetRotation(startRotation[i]);
    }
}

void ResetMyParts::Start() {
    started_ = true;
    const std::vector<RigidBody*> bodies = GetComponentsInChildren<RigidBody>();
    allBodies.assign(bodies.begin(), bodies.end());
    startPositions.clear();
    startRotation.clear();
    for (const RigidBody* body : bodies) {
        startPositions.push_back(body->GetTransform().GetLocalPosition());
        startRotation.push_back(body->GetTransform().GetRotation());
    }
}

void ResetMyParts::Describe(platform::TypeInfo<ResetMyParts>& t) {
    t.Operation("ResetBomb", &ResetMyParts::ResetBomb);
}

} // namespace sky::targets
