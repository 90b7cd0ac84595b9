/*
 * Hands the throwing components to the global type registry in one call, passing each as a
 * template argument and no names with it.
 */
#include "throwing/ThrowingTypes.h"

#include "platform/core/TypeRegistry.h"
#include "throwing/AddForceOnTouch.h"
#include "throwing/CharacterTouchMove.h"
#include "throwing/ChargeArc.h"
#include "throwing/MovementInput.h"
#include "throwing/SwingWeapon.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"
#include "throwing/WeaponTrigger.h"

namespace sky::throwing {

// A component added to this group needs its own line here; WeaponScript and WeaponTrigger, for
// instance, list their field and operation names in their static Describe.
void RegisterThrowingTypes() {
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    registry.Register<ThrowController>();
    registry.Register<WeaponScript>();
    registry.Register<WeaponTrigger>();
    registry.Register<SwingWeapon>();
    registry.Register<AddForceOnTouch>();
    registry.Register<CharacterTouchMove>();
    registry.Register<MovementInput>();
    registry.Register<ChargeArc>();
}

} // namespace sky::throwing
