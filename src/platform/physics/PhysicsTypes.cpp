/*
 * Registers the physics component classes with the global type registry through explicit calls, so
 * a component class added to this folder can be found by name only after it gets a Register call
 * as well.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerCollisionRule.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sky::platform {

void RegisterPhysicsTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<RigidBody>();
    registry.Register<Collider>();
    registry.Register<BoxCollider>();
    registry.Register<SphereCollider>();
    registry.Register<CapsuleCollider>();
    registry.Register<CharacterController>();
    registry.Register<LayerCollisionRule>();
}

} // namespace sky::platform
