/*
 * Enters the kit's component classes into the one global TypeRegistry, whose entries let scene
 * data and tools reach them by name.
 */
#include "platform/kit/KitTypes.h"

#include "platform/core/TypeRegistry.h"
#include "platform/kit/Character.h"
#include "platform/kit/CharacterWeapon.h"
#include "platform/kit/DamageOnTouch.h"
#include "platform/kit/Health.h"
#include "platform/kit/LevelManager.h"
#include "platform/kit/PointsManager.h"
#include "platform/kit/PointsNotifier.h"
#include "platform/kit/PoolableObject.h"
#include "platform/kit/ProgressBar.h"
#include "platform/kit/RadialProgressBar.h"

namespace sky::platform {

void RegisterKitTypes() {
    // A new kit component needs its own Register line here and its header above; without them a
    // lookup by class name has no entry from this function.
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<Character>();
    registry.Register<Health>();
    registry.Register<PoolableObject>();
    registry.Register<ProgressBar>();
    registry.Register<RadialProgressBar>();
    registry.Register<CharacterWeapon>();
    registry.Register<DamageOnTouch>();
    registry.Register<PointsManager>();
    registry.Register<PointsNotifier>();
    registry.Register<LevelManager>();
}

} // namespace sky::platform
