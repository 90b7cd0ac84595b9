// Rigidbody2D: makes the colliders on its entity and below it (down to the next body) one moving
// thing for the 2D overlap layer. Nothing simulates 2D dynamics: a body only decides whether its
// colliders' overlaps are reported and whether it is awake. Depends on the core's Component.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/TypeInfo.h"

namespace sky::platform {

enum class RigidbodyType2D : std::uint8_t {
    // Moved by game code; what physics would do to it is not modelled in 2D.
    Dynamic = 0,
    // Moved only by game code.
    Kinematic = 1,
    // Never moves: for the trigger rule it counts as no body at all.
    Static = 2,
};

enum class RigidbodySleepMode2D : std::uint8_t {
    // Always awake, so overlaps keep being reported while nothing moves.
    NeverSleep = 0,
    // Awake when switched on; sleeps after holding still for the world's timeToSleep.
    StartAwake = 1,
    // Asleep when switched on, until moved or woken.
    StartAsleep = 2,
};

template <> struct EnumNames<RigidbodyType2D> {
    static constexpr EnumValue values[] = {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
};
template <> struct EnumNames<RigidbodySleepMode2D> {
    static constexpr EnumValue values[] = {{"NeverSleep", 0}, {"StartAwake", 1}, {"StartAsleep", 2}};
};

class Rigidbody2D final : public Component {
public:
    /* SETTINGS */
    // How it moves. Melee damage areas are Kinematic.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // Whether it may fall asleep. Melee damage areas use NeverSleep so that a target standing
    // still inside keeps being touched every step.
    RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;
    // False takes the body and every collider it owns out of the 2D world. Usually true.
    bool simulated = true;

    /* STATE */
    [[nodiscard]] bool IsKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    // An awake body's pairs are tested every step; a pair with no awake body on either side
    // stays as it was (touching or not) and reports nothing until one wakes.
    [[nodiscard]] bool IsAwake() const { return awake_; }
    [[nodiscard]] bool IsSleeping() const { return !awake_; }
    void WakeUp();
    // Does nothing to a body that never sleeps. Moving one of its colliders wakes it again.
    void Sleep();

    /* LIFECYCLE */
    void OnEnable() override;

    static void Describe(TypeInfo<Rigidbody2D>& t);

private:
    friend class Physics2DWorld;

    // Called once per physics step by the 2D world, with whether any of its colliders moved
    // (or changed shape, layer or trigger flag) since the step before.
    void TrackStillness(bool moved, float seconds, float timeToSleep);

    bool awake_ = true;
    // Seconds of game time it has held still while awake.
    double stillSeconds_ = 0.0;
    // The world's step counter when it was last visited, so several colliders count once.
    std::uint64_t visitedStep_ = 0;
    bool movedThisStep_ = false;
};

} // namespace sky::platform
