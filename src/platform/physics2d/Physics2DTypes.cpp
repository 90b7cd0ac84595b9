/*
 * Enters the 2D body and collider classes in the global registry; a new component class needs its
 * own line here to be found by name.
 */
#include "platform/physics2d/Physics2DTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace sky::platform {

void RegisterPhysics2DTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<BoxCollider2D>();
    registry.Register<CircleCollider2D>();
    registry.Register<Rigidbody2D>();
}

} // namespace sky::platform
