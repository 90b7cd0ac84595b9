// WeaponMgr: the registry of weapon templates, one global instance. A thrower sets up the
// weapon at an index of it (index 0 is the fever weapon by convention of the scenes).
#pragma once

#include <vector>

#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace sky::flow {

class WeaponMgr : public platform::SingleInstance<WeaponMgr> {
public:
    /* SETTINGS */
    // The weapon templates, by index.
    std::vector<platform::Ref<platform::Entity>> weaponTemplates;

    // The template at `idx`. An index outside the registry is a set-up fault: it is logged as
    // an error and gives null rather than reading past the end.
    [[nodiscard]] platform::Entity* GetWeaponIdx(int idx) const;

    static void Describe(platform::TypeInfo<WeaponMgr>& t);
};

} // namespace sky::flow
