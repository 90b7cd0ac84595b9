// ColorFade: the clock and the step of the colour fades that SetColor and ChangeColor run as
// routines. Each step moves the colour k = elapsed / duration of the way from where it is now,
// so it closes in faster than a straight line and the step that reaches the duration lands
// exactly on the target. Depends on the core's Color only.
#pragma once

#include "platform/core/Color.h"

namespace sky::flow {

class ColorFade {
public:
    // `seconds` of game time, usually 0.5; zero or less ends before the first step.
    explicit ColorFade(float seconds) : seconds_(seconds) {}

    // Starts the next step, `deltaSeconds` of game time on; false once the duration has been
    // reached (the fade is over and writes nothing more).
    [[nodiscard]] bool Advance(float deltaSeconds) {
        if (elapsed_ >= seconds_) {
            return false;
        }
        elapsed_ += deltaSeconds;
        // NOTE: a frame's step is 1/60 in float; a run of them may add up to a hair under a
        // duration that is a whole number of frames, so an end within a microsecond counts.
        if (elapsed_ > seconds_ - Tolerance) {
            elapsed_ = seconds_;
        }
        return true;
    }

    // How far this step moves the colour: above 0, and exactly 1 in the last step.
    [[nodiscard]] float Fraction() const {
        return elapsed_ >= seconds_ ? 1.0f : static_cast<float>(elapsed_ / seconds_);
    }

    // `current` moved the fraction `k` of the way to `target`: c + k (target - c), and the
    // target itself (not a rounding away from it) at k = 1.
    [[nodiscard]] static platform::Color Towards(platform::Color current, platform::Color target, float k) {
        if (k >= 1.0f) {
            return target;
        }
        return {current.r + k * (target.r - current.r), current.g + k * (target.g - current.g),
                current.b + k * (target.b - current.b), current.a + k * (target.a - current.a)};
    }

private:
    static constexpr double Tolerance = 1e-6;

    double seconds_;
    double elapsed_ = 0.0;
};

} // namespace sky::flow
