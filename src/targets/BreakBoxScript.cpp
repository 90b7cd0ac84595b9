#include "targets/BreakBoxScript.h"

#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidBody.h"

namespace sky::targets {

using platform::Entity;
using platform::RigidBody;

void BreakBoxScript::Break() {
    const Entity* broken = breakedBox.Get();
    if (broken == nullptr) {
        if (!reportedNoTemplate_) {
            reportedNoTemplate_ = true;
            platform::Log::Error(platform::LogTag{"BREAKBOX", GetName()},
                                 "has no breakedBox; the box stays whole");
        }
        return;
    }
    const platform::Transform& box = GetTransform();
    const glm::vec3 centre = box.GetPosition();
    // Made where the box belonged (its section), so the pieces leave with what they were part of
    // instead of piling up at the scene root for the rest of the run.
    Entity& copy = GetWorld().Instantiate(*broken, centre, box.GetRotation(), box.GetParent());
    for (RigidBody* piece : copy.GetComponentsInChildren<RigidBody>()) {
        piece->AddExplosionForce(BreakForce, centre, BreakRadius, 0.0f, platform::ForceMode::Force);
    }
    GetWorld().Destroy(GetEntity());
}

void BreakBoxScript::Describe(platform::TypeInfo<BreakBoxScript>& t) {
    t.Field("breakedBox", &BreakBoxScript::breakedBox);
    t.Operation("Break", &BreakBoxScript::Break);
}

} // namespace sky::targets
