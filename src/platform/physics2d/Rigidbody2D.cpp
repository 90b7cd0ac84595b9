/*
 * Keeps a body's sleep state: still time adds up step by step until the body falls asleep, and any
 * movement or wake-up restarts the count.
 */
#include "platform/physics2d/Rigidbody2D.h"

namespace sky::platform {

void Rigidbody2D::WakeUp() {
    awake_ = true;
    stillSeconds_ = 0.0;
}

void Rigidbody2D::Sleep() {
    // The still time may keep its old value here, because WakeUp and OnEnable both zero it.
    if (sleepMode != RigidbodySleepMode2D::NeverSleep) {
        awake_ = false;
    }
}

void Rigidbody2D::OnEnable() {
    awake_ = sleepMode != RigidbodySleepMode2D::StartAsleep;
    stillSeconds_ = 0.0;
}

void Rigidbody2D::TrackStillness(bool moved, float seconds, float timeToSleep) {
    // Steps of 0.02 s add up to a hair under 0.5 in binary: allow for that round-off.
    constexpr double roundOff = 1e-6;
    if (moved || sleepMode == RigidbodySleepMode2D::NeverSleep) {
        WakeUp();
        return;
    }
    if (!awake_) {
        return;
    }
    stillSeconds_ += seconds;
    // With a timeToSleep of 0.5 and steps of 0.02, the 25th still step gets here.
    if (stillSeconds_ + roundOff >= timeToSleep) {
        awake_ = false;
    }
}

void Rigidbody2D::Describe(TypeInfo<Rigidbody2D>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType);
    t.Field("sleepMode", &Rigidbody2D::sleepMode);
    t.Field("simulated", &Rigidbody2D::simulated);
    t.Operation("WakeUp", &Rigidbody2D::WakeUp);
    t.Operation("Sleep", &Rigidbody2D::Sleep);
}

} // namespace sky::platform
