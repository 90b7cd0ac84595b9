// CharacterWeapon: the base of weapons a character wields (a melee swing, a gun). It knows its
// owning character, has an initialisation step run once it is in place, and a use step run each
// time the character uses it, at most once per cooldown. Game weapons extend it and override
// the two steps, calling the base first. Depends on the core and Character.
#pragma once

#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Character;

class CharacterWeapon : public Component {
public:
    /* SETTINGS */
    // The character wielding it; when not set, the nearest Character on its entity or above,
    // looked up at initialisation.
    Ref<Character> Owner;
    // Seconds of game time after a use before the next is accepted; 0 accepts every use.
    // Usually 0.
    float TimeBetweenUses = 0.0f;

    /* OWNER */
    // Records who wields it. Call Initialization() afterwards, as a character equipping a
    // weapon does, so that the weapon's set-up sees the new owner.
    void SetOwner(Character* owner);
    [[nodiscard]] Character* GetOwner() const;

    /* STEPS — overridable; overrides call the base first */
    // Finds the owner if none is set. Runs at Start unless someone ran it before; may run
    // again (after SetOwner), so overrides make their one-time set-up idempotent.
    virtual void Initialization();
    // What a use does. The base does nothing of its own: the cooldown is kept by UseWeapon.
    virtual void WeaponUse();

    /* USING */
    // The character uses the weapon: runs the use step unless the weapon is switched off or its
    // cooldown still runs (initialising it first if nobody has). Returns whether it was used.
    bool UseWeapon();
    [[nodiscard]] bool IsInitialized() const { return initialized_; }
    // The cooldown after the last use still runs.
    [[nodiscard]] bool IsCoolingDown() const;

    /* LIFECYCLE */
    void Start() override;

    static void Describe(TypeInfo<CharacterWeapon>& t);

private:
    bool initialized_ = false;
    // Game time (GameClock.h) of the last accepted use.
    double lastUse_ = -std::numeric_limits<double>::infinity();
};

} // namespace sky::platform
