// Health: hit points of something that can be damaged (a bomb, a target, a character), a short
// invincibility after each hit, a death that deactivates or destroys its entity, and a revive
// that brings it back, as spawners do with pooled copies. Depends on the core.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {

// What dying does to the entity.
enum class HealthDeathAction : std::uint8_t {
    // Switches it off, so a pool can hand it out again and Revive can bring it back.
    Deactivate = 0,
    // Destroys it at the end of the frame.
    Destroy = 1,
};

template <> struct EnumNames<HealthDeathAction> {
    static constexpr EnumValue values[] = {{"Deactivate", 0}, {"Destroy", 1}};
};

class Health : public Component {
public:
    /* SETTINGS */
    // Hit points when the entity first wakes; capped at MaximumHealth. Usually 10.
    int InitialHealth = 10;
    // Hit points Revive restores. Usually 10.
    int MaximumHealth = 10;
    // What reaching 0 does. Usually Deactivate (pooled things come back).
    HealthDeathAction DeathAction = HealthDeathAction::Deactivate;

    /* STATE */
    [[nodiscard]] int GetCurrentHealth() const { return currentHealth_; }
    [[nodiscard]] bool IsDead() const { return dead_; }
    // Inside the invincibility window of the last hit: damage is refused.
    [[nodiscard]] bool IsInvulnerable() const;
    // Who dealt the last damage taken, if it still exists.
    [[nodiscard]] Entity* GetLastInstigator() const { return lastInstigator_.Get(); }

    /* OPERATIONS */
    // Takes `amount` hit points off unless dead or invulnerable, then refuses further damage for
    // `invincibilityDuration` seconds of game time; at 0 it dies. Returns whether it took the
    // damage. An amount below 1 changes nothing (a negative one is reported: it is no heal).
    bool Damage(int amount, Entity* instigator, float invincibilityDuration);
    // Dies now, whatever is left: health 0, then DeathAction. Does nothing when already dead.
    void Kill();
    // Back to MaximumHealth, alive, not invulnerable, and the entity switched on again.
    void Revive();

    /* LIFECYCLE */
    void Awake() override;

    static void Describe(TypeInfo<Health>& t);

private:
    int currentHealth_ = 0;
    bool dead_ = false;
    // Game time (GameClock.h) until which damage is refused.
    double invulnerableUntil_ = -std::numeric_limits<double>::infinity();
    Ref<Entity> lastInstigator_;
};

} // namespace sky::platform
