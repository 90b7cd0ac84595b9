/*
 * Lets a weapon be used only while it is active and off cooldown, and initialises it on demand.
 * Start and UseWeapon both check the same flag, so whichever runs first does the set-up.
 */
#include "platform/kit/CharacterWeapon.h"

#include "platform/core/World.h"
#include "platform/kit/Character.h"
#include "platform/kit/GameClock.h"

namespace sky::platform {

void CharacterWeapon::SetOwner(Character* owner) {
    Owner = owner;
}

Character* CharacterWeapon::GetOwner() const {
    return Owner.Get();
}

void CharacterWeapon::Initialization() {
    if (!Owner) {
        Owner = GetComponentInParent<Character>();
    }
    // Set only here, so an override that skips the base is initialised again on each use.
    initialized_ = true;
}

void CharacterWeapon::WeaponUse() {}

bool CharacterWeapon::UseWeapon() {
    if (!IsActiveAndEnabled() || IsCoolingDown()) {
        return false;
    }
    if (!initialized_) {
        Initialization();
    }
    lastUse_ = KitNow(GetWorld().GetTime());
    WeaponUse();
    return true;
}

bool CharacterWeapon::IsCoolingDown() const {
    // The first use always passes because lastUse_ starts at minus infinity.
    return TimeBetweenUses > 0.0f &&
           !HasReached(KitNow(GetWorld().GetTime()), lastUse_ + static_cast<double>(TimeBetweenUses));
}

void CharacterWeapon::Start() {
    if (!initialized_) {
        Initialization();
    }
}

void CharacterWeapon::Describe(TypeInfo<CharacterWeapon>& t) {
    t.Field("Owner", &CharacterWeapon::Owner);
    t.Field("TimeBetweenUses", &CharacterWeapon::TimeBetweenUses);
    t.Operation("Initialization", &CharacterWeapon::Initialization);
    t.Operation("UseWeapon", &CharacterWeapon::UseWeapon);
}

} // namespace sky::platform
