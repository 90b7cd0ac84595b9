/*
 * Resolves a weapon index to its template entity through a bounds-checked read of one described
 * list.
 */
#include "flow/WeaponMgr.h"

#include <string>

#include "platform/core/Log.h"

namespace sky::flow {

using namespace platform;

Entity* WeaponMgr::GetWeaponIdx(int idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= weaponTemplates.size()) {
        Log::Error(LogTag{"WEAPONS", GetName()}, "no weapon template at index ", idx, " (it holds ",
                   weaponTemplates.size(), ')');
        return nullptr;
    }
    // An in-range entry can still give null, unlogged, when its reference is empty.
    return weaponTemplates[static_cast<std::size_t>(idx)].Get();
}

void WeaponMgr::Describe(TypeInfo<WeaponMgr>& t) {
    t.Field("weaponTemplates", &WeaponMgr::weaponTemplates);
}

} // namespace sky::flow
