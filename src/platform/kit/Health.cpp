/*
 * Health moves between alive and dead through a handful of fields. Damage refuses a hit or lowers
 * the count and opens the invincibility window, handing over to Kill at 0; Kill marks the death
 * before acting on the entity, and Revive undoes both. Window times come from KitNow, so setting
 * and testing them share one clock.
 */
#include "platform/kit/Health.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kit/GameClock.h"

namespace sky::platform {

bool Health::IsInvulnerable() const {
    return !HasReached(KitNow(GetWorld().GetTime()), invulnerableUntil_);
}

bool Health::Damage(int amount, Entity* instigator, float invincibilityDuration) {
    if (amount < 0) {
        Log::Warning("KIT: [" + GetName() + "] Damage of " + std::to_string(amount) +
                     " ignored; damage is never negative");
        return false;
    }
    if (amount == 0 || dead_ || IsInvulnerable()) {
        return false;
    }
    // Clamped at 0, so 3 health hit for 10 leaves 0, not -7, and the equality test below catches
    // the overkill.
    currentHealth_ = std::max(0, currentHealth_ - amount);
    lastInstigator_ = instigator;
    if (invincibilityDuration > 0.0f) {
        // A hit at 2.0 s with 0.5 refuses damage until 2.5 s.
        invulnerableUntil_ = KitNow(GetWorld().GetTime()) + invincibilityDuration;
    }
    if (currentHealth_ == 0) {
        Kill();
    }
    return true;
}

void Health::Kill() {
    if (dead_) {
        return;
    }
    // Set before the entity is switched off, so a Kill or Damage arriving during that call returns
    // early.
    dead_ = true;
    currentHealth_ = 0;
    switch (DeathAction) {
    case HealthDeathAction::Deactivate:
        GetEntity().SetActive(false);
        break;
    case HealthDeathAction::Destroy:
        GetWorld().Destroy(GetEntity());
        break;
    }
}

void Health::Revive() {
    currentHealth_ = MaximumHealth;
    dead_ = false;
    invulnerableUntil_ = -std::numeric_limits<double>::infinity();
    lastInstigator_ = nullptr;
    // State is restored first, so whatever runs on activation finds full health.
    if (!GetEntity().IsActiveSelf()) {
        GetEntity().SetActive(true);
    }
}

void Health::Awake() {
    currentHealth_ = std::min(InitialHealth, MaximumHealth);
    dead_ = false;
    if (currentHealth_ < 1) {
        Log::Warning("KIT: [" + GetName() + "] starts with " + std::to_string(currentHealth_) +
                     " health; it dies at the first hit");
    }
}

void Health::Describe(TypeInfo<Health>& t) {
    t.Field("InitialHealth", &Health::InitialHealth);
    t.Field("MaximumHealth", &Health::MaximumHealth);
    t.Field("DeathAction", &Health::DeathAction);
    t.Operation("Kill", &Health::Kill);
    t.Operation("Revive", &Health::Revive);
}

} // namespace sky::platform
