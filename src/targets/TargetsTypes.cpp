// The one list of the targets folder's component types; registering again is harmless.
#include "targets/TargetsTypes.h"

#include "platform/core/TypeRegistry.h"
#include "targets/BombSpawner.h"
#include "targets/BombSpawnerMulti.h"
#include "targets/BossHelper.h"
#include "targets/BreakBoxScript.h"
#include "targets/ChestHelper.h"
#include "targets/CrownCntrl.h"
#include "targets/DontGoThroughThings.h"
#include "targets/ExlpodeMe.h"
#include "targets/FaceNearestInView.h"
#include "targets/FieldOfView.h"
#include "targets/FixAnimRot.h"
#include "targets/FollowCam.h"
#include "targets/LaserScript.h"
#include "targets/MoveObstacle.h"
#include "targets/MoveReticle.h"
#include "targets/RagdollScript.h"
#include "targets/ResetMyParts.h"
#include "targets/SlowDownRgb.h"
#include "targets/SpawnBonus.h"

namespace sky::targets {

// Adds each component type of this folder to the global registry, one call per type. A new
// component needs both its header among the includes above and its own line here; with the include
// alone it would compile but stay unregistered by this function.
void RegisterTargetsTypes() {
    // Held by reference, so the entries go into the shared registry and not into a local copy.
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    registry.Register<RagdollScript>();
    registry.Register<FixAnimRot>();
    registry.Register<SlowDownRgb>();
    registry.Register<LaserScript>();
    registry.Register<MoveReticle>();
    registry.Register<FieldOfView>();
    registry.Register<FaceNearestInView>();
    registry.Register<MoveObstacle>();
    registry.Register<FollowCam>();
    registry.Register<DontGoThroughThings>();
    registry.Register<ExlpodeMe>();
    registry.Register<ResetMyParts>();
    registry.Register<BreakBoxScript>();
    registry.Register<SpawnBonus>();
    // The template argument names exactly one type, so registering this one does not cover
    // BombSpawnerMulti, which has its own call.
    registry.Register<BombSpawner>();
    registry.Register<BombSpawnerMulti>();
    registry.Register<BossHelper>();
    registry.Register<ChestHelper>();
    registry.Register<CrownCntrl>();
}

} // namespace sky::targets
