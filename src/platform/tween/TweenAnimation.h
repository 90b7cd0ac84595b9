// TweenAnimation: what one tween plays: which property, its clock settings, the values it goes
// between and the callables that read and write them. Held by the tween's timeline slot
// (TimelineSlot.h); played by TweenPlayback.h.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TextScramble.h"
#include "platform/tween/TweenCallbacks.h"
#include "platform/tween/TweenShapes.h"

namespace sky::platform {

enum class TweenKind : std::uint8_t {
    Move,
    LocalMove,
    LocalRotate,
    Scale,
    PunchScale,
    ShakeRotation,
    ShakeScale,
    Float,
    Text,
};

// For transform kinds the target is the Transform itself; for float and text tweens it is the
// owner whose destruction ends the tween.
[[nodiscard]] constexpr bool AnimatesTransform(TweenKind kind) {
    return kind != TweenKind::Float && kind != TweenKind::Text;
}

// Punches and shakes swing around their start value and come back to it.
[[nodiscard]] constexpr bool ReturnsToStart(TweenKind kind) {
    return kind == TweenKind::PunchScale || kind == TweenKind::ShakeRotation || kind == TweenKind::ShakeScale;
}

struct TweenAnimation {
    TweenKind kind = TweenKind::Move;

    /* CLOCK */
    // Seconds per round. Usually a few tenths.
    float duration = 0.0f;
    // Seconds before the first round; start values are read when it has passed.
    float delay = 0.0f;
    // Rounds to play; INFINITE_LOOPS for ever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    // Start values have been read (the delay has passed).
    bool started = false;
    // The round last played, so that completing an endless tween ends the round in progress.
    std::int64_t round = 0;

    /* VALUES — read at the start (from) or given when made (to) */
    glm::vec3 fromVector{0.0f};
    glm::vec3 toVector{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // From the start rotation to the target, worked out when the rotation starts.
    RotationArc arc;
    float fromValue = 0.0f;
    float toValue = 0.0f;
    std::string fromText;
    std::string toText;

    /* PUNCH AND SHAKE */
    // Punch vector, or shake strength per axis (scale units, or degrees for rotations).
    glm::vec3 strength{0.0f};
    // Swings of a punch or points of a shake over the whole tween (from its vibrato).
    int swings = 0;
    float elasticity = 1.0f;
    // Degrees a shake's direction may turn away from straight back, 0..180.
    float randomness = 90.0f;
    bool fadeOut = true;
    // Seeded from the world's Random when the shake starts.
    ShakeWalk shake;

    /* TEXT */
    ScrambleMode scramble = ScrambleMode::None;
    std::string scrambleChars;

    /* CALLABLES */
    FloatGetter getFloat;
    FloatSetter setFloat;
    TextGetter getText;
    TextSetter setText;

    // Seconds from its start to its end, delay included; infinite when it loops for ever.
    [[nodiscard]] double Length() const {
        if (loops == INFINITE_LOOPS) {
            return std::numeric_limits<double>::infinity();
        }
        return static_cast<double>(delay) + static_cast<double>(duration) * loops;
    }
};

} // namespace sky::platform
