/*
 * Adds GameEventBinding to the global type registry by explicit call, not through a static
 * initialiser.
 */
#include "platform/events/EventTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/events/GameEventBinding.h"

namespace sky::platform {

void RegisterEventTypes() {
    TypeRegistry::Global().Register<GameEventBinding>();
}

} // namespace sky::platform
