/*
 * Hands the interface component classes to the global type registry, one call for each class.
 */
#include "platform/ui/UiTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"

namespace sky::platform {

void RegisterUiTypes() {
    TypeRegistry& registry = TypeRegistry::Global();
    // Nothing registers itself: a new component class needs its own line here, and its header
    // above, before it can be found by name. The header's list of registered classes should be
    // kept in step.
    registry.Register<Canvas>();
    registry.Register<FadeGroup>();
    registry.Register<RectLayout>();
    registry.Register<Text>();
    registry.Register<WorldText>();
    registry.Register<Image>();
    registry.Register<Slider>();
    registry.Register<InputField>();
    registry.Register<Button>();
    registry.Register<EventSystem>();
}

} // namespace sky::platform
