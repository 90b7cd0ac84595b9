#include "flow/FlowTypes.h"

#include "platform/core/TypeRegistry.h"

namespace sky::flow {

void RegisterFlowTypes() {
    [[maybe_unused]] platform::TypeRegistry& registry = platform::TypeRegistry::Global();
}

} // namespace sky::flow
