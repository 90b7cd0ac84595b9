// The game's presentation components by class name, for scene files, tools and action lists.
#include "ui/PresentationTypes.h"

#include "platform/core/TypeRegistry.h"
#include "ui/CameraFacingLabel.h"
#include "ui/GUIManager.h"
#include "ui/GuiHelper.h"
#include "ui/MenuController.h"
#include "ui/NameChange.h"
#include "ui/PlayerUIMgr.h"
#include "ui/RankingManager.h"
#include "ui/SettingsMenu.h"
#include "ui/ShareStatsToggle.h"
#include "ui/ShownForTag.h"
#include "ui/TimerWithProgress.h"

namespace sky::ui {

// Takes no world and no arguments: everything goes into the one registry that Global returns.
void RegisterPresentationTypes() {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    // The list is kept by hand. A presentation component added later needs its own line here, and
    // its header among the includes, before this call registers it.
    registry.Register<GUIManager>();
    registry.Register<PlayerUIMgr>();
    registry.Register<ShownForTag>();
    registry.Register<NameChange>();
    registry.Register<RankingManager>();
    registry.Register<CameraFacingLabel>();
    registry.Register<MenuController>();
    registry.Register<SettingsMenu>();
    registry.Register<ShareStatsToggle>();
    registry.Register<GuiHelper>();
    registry.Register<TimerWithProgress>();
}

} // namespace sky::ui
