/*
 * Enters the feedback set component and its effect record in the global type registry.
 */
#include "platform/fx/FxTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/fx/Feedback.h"
#include "platform/fx/FeedbackSet.h"

namespace sky::platform {

void RegisterFxTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<FeedbackSet>();
    registry.Register<Feedback>();
}

} // namespace sky::platform
