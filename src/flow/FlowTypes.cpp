/*
 * Fills the global type registry with the flow components in a single pass, one Register call per
 * class. A new component needs both its include and a line here before a scene file can name it.
 * The records in LevelData.h are absent because they are plain values held in fields, not
 * components.
 */
#include "flow/FlowTypes.h"

#include "flow/BossLevelRhythm.h"
#include "flow/ChangeColor.h"
#include "flow/ForceRenderRate.h"
#include "flow/GameAnal.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/MyGameManager.h"
#include "flow/ObjectPooler.h"
#include "flow/SetColor.h"
#include "flow/WeaponMgr.h"
#include "platform/core/TypeRegistry.h"

// Trigger and scoring zones.
#include "flow/AnimHelper.h"
#include "flow/CountPoints.h"
#include "flow/DoActionOnEnter.h"
#include "flow/DoActionOnEnterMM.h"

// Scene loading screens.
#include "flow/ChangeSceneAsync.h"
#include "flow/ChangeSceneAsyncImg.h"

namespace sky::flow {

void RegisterFlowTypes() {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    // Trigger and scoring zones.
    registry.Register<DoActionOnEnterMM>();
    registry.Register<DoActionOnEnter>();
    registry.Register<CountPoints>();
    registry.Register<AnimHelper>();

    registry.Register<MyGameManager>();
    // Declares no Describe of its own, unlike DoActionOnEnter or CountPoints, as it has no
    // settings to expose.
    registry.Register<GameAnal>();
    registry.Register<WeaponMgr>();
    registry.Register<ForceRenderRate>();
    registry.Register<ObjectPooler>();
    registry.Register<SetColor>();
    registry.Register<ChangeColor>();
    registry.Register<LevelSectionSpawner>();
    registry.Register<BossLevelRhythm>();

    // Scene loading screens.
    registry.Register<ChangeSceneAsyncImg>();
    registry.Register<ChangeSceneAsync>();
}

} // namespace sky::flow
