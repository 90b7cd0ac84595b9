#include "ui/PresentationTypes.h"

#include "platform/core/TypeRegistry.h"

namespace sky::ui {

void RegisterPresentationTypes() {
    [[maybe_unused]] platform::TypeRegistry& registry = platform::TypeRegistry::Global();
}

} // namespace sky::ui
