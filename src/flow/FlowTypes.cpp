#include "flow/FlowTypes.h"

#include "flow/ChangeColor.h"
#include "flow/ObjectPooler.h"
#include "flow/SetColor.h"
#include "platform/core/TypeRegistry.h"

namespace sky::flow {

void RegisterFlowTypes() {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    registry.Register<ObjectPooler>();
    registry.Register<SetColor>();
    registry.Register<ChangeColor>();
}

} // namespace sky::flow
