#include "throwing/ThrowingTypes.h"

#include "platform/core/TypeRegistry.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"
#include "throwing/WeaponTrigger.h"

namespace sky::throwing {

void RegisterThrowingTypes() {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    registry.Register<ThrowController>();
    registry.Register<WeaponScript>();
    registry.Register<WeaponTrigger>();
}

} // namespace sky::throwing
