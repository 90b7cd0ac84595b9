// The trigger's side of an entry, delivered at once to the components of its entity and body.
#include "platform/physics/TriggerDelivery.h"

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::platform {

namespace {

// A callback may add components to the entity: those wait for the next entry.
void EnterOn(Entity& entity, Collider& entering) {
    const std::size_t count = entity.GetComponentCount();
    for (std::size_t i = 0; i < count && i < entity.GetComponentCount(); ++i) {
        Component& component = entity.GetComponentAt(i);
        if (component.IsActiveAndEnabled()) {
            component.OnTriggerEnter(entering);
        }
    }
}

} // namespace

bool SendTriggerEnter(Collider& trigger, Collider& entering) {
    if (!trigger.IsTrigger() || !trigger.IsInPhysics()) {
        return false;
    }
    Entity& own = trigger.GetEntity();
    EnterOn(own, entering);
    // The first callbacks may have taken the trigger out of physics; then its body hears nothing.
    if (!trigger.IsInPhysics()) {
        return true;
    }
    RigidBody* body = trigger.GetAttachedRigidBody();
    if (body != nullptr && &body->GetEntity() != &own) {
        EnterOn(body->GetEntity(), entering);
    }
    return true;
}

} // namespace sky::platform
