// The one list of the targets folder's component types; registering again is harmless.
#include "targets/TargetsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "targets/FixAnimRot.h"
#include "targets/RagdollScript.h"

namespace sky::targets {

void RegisterTargetsTypes() {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    registry.Register<RagdollScript>();
    registry.Register<FixAnimRot>();
}

} // namespace sky::targets
