// The game's presentation components by class name, for scene files, tools and action lists.
#include "ui/PresentationTypes.h"

#include "platform/core/TypeRegistry.h"
#include "ui/GUIManager.h"
#include "ui/GuiHelper.h"
#include "ui/TimerWithProgress.h"

namespace sky::ui {

void RegisterPresentationTypes() {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    registry.Register<GUIManager>();
    registry.Register<GuiHelper>();
    registry.Register<TimerWithProgress>();
}

} // namespace sky::ui
