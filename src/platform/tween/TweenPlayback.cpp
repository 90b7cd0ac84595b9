// How a tween's clock maps to a value and how each kind writes it. Transform tweens go
// through the Transform's own setters; punches and shakes are offsets from the start value
// (TweenShapes.h); text frames are composed by TextScramble.h.
#include "platform/tween/TweenPlayback.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Maths.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenShapes.h"

namespace sky::platform {

namespace {

// Exactly `from` at 0 and exactly `to` at 1, so ends never carry round-off.
template <class T> T Mix(T from, T to, float progress) {
    if (progress == 0.0f) {
        return from;
    }
    if (progress == 1.0f) {
        return to;
    }
    return from + (to - from) * progress;
}

glm::quat MixRotation(const TweenAnimation& tween, float progress) {
    if (progress == 0.0f) {
        return tween.fromRotation;
    }
    if (progress == 1.0f) {
        return tween.toRotation;
    }
    return tween.arc.At(progress);
}

Transform& AsTransform(Object& target) {
    return static_cast<Transform&>(target);
}

void ReadStartValues(TweenAnimation& tween, Object& target, Random& random) {
    tween.started = true;
    switch (tween.kind) {
    case TweenKind::Move:
        tween.fromVector = AsTransform(target).GetPosition();
        break;
    case TweenKind::LocalMove:
        tween.fromVector = AsTransform(target).GetLocalPosition();
        break;
    case TweenKind::LocalRotate:
        tween.fromRotation = AsTransform(target).GetLocalRotation();
        tween.arc = RotationArc(tween.fromRotation, tween.toRotation);
        break;
    case TweenKind::ShakeRotation:
        tween.fromRotation = AsTransform(target).GetLocalRotation();
        break;
    case TweenKind::Scale:
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
        tween.fromVector = AsTransform(target).GetLocalScale();
        break;
    case TweenKind::Float:
        tween.fromValue = tween.getFloat();
        break;
    case TweenKind::Text:
        tween.fromText.assign(tween.getText());
        break;
    }
    if (tween.kind == TweenKind::ShakeRotation || tween.kind == TweenKind::ShakeScale) {
        tween.shake =
            ShakeWalk(random.NextU64(), tween.strength, tween.swings, tween.randomness, tween.fadeOut);
    }
}

// Writes the value at eased progress `progress` of a round (0 = start value, 1 = end value).
void Apply(TweenAnimation& tween, Object& target, float progress, Random& random, std::string& scratch) {
    switch (tween.kind) {
    case TweenKind::Move:
        AsTransform(target).SetPosition(Mix(tween.fromVector, tween.toVector, progress));
        break;
    case TweenKind::LocalMove:
        AsTransform(target).SetLocalPosition(Mix(tween.fromVector, tween.toVector, progress));
        break;
    case TweenKind::LocalRotate:
        AsTransform(target).SetLocalRotation(MixRotation(tween, progress));
        break;
    case TweenKind::Scale:
        AsTransform(target).SetLocalScale(Mix(tween.fromVector, tween.toVector, progress));
        break;
    case TweenKind::PunchScale:
        AsTransform(target).SetLocalScale(
            tween.fromVector + PunchOffset(tween.strength, progress, tween.swings, tween.elasticity));
        break;
    case TweenKind::ShakeScale:
        AsTransform(target).SetLocalScale(tween.fromVector + tween.shake.OffsetAt(progress));
        break;
    case TweenKind::ShakeRotation: {
        const glm::vec3 degrees = tween.shake.OffsetAt(progress);
        // The shake turns the object about its own axes, away from where it started.
        AsTransform(target).SetLocalRotation(tween.fromRotation * QuatFromEuler(degrees));
        break;
    }
    case TweenKind::Float:
        tween.setFloat(Mix(tween.fromValue, tween.toValue, progress));
        break;
    case TweenKind::Text:
        ComposeTweenText(tween.fromText, tween.toText, progress, tween.scramble, tween.scrambleChars, random,
                         scratch);
        tween.setText(scratch);
        break;
    }
}

// Punches and shakes come back to their start; everything else ends on its target, or on its
// start after a round played backwards.
void ApplyEnd(TweenAnimation& tween, Object& target, bool backwards, Random& random, std::string& scratch) {
    switch (tween.kind) {
    case TweenKind::PunchScale:
    case TweenKind::ShakeScale:
        AsTransform(target).SetLocalScale(tween.fromVector);
        break;
    case TweenKind::ShakeRotation:
        AsTransform(target).SetLocalRotation(tween.fromRotation);
        break;
    case TweenKind::Text:
        tween.setText(backwards ? tween.fromText : tween.toText);
        break;
    default:
        Apply(tween, target, backwards ? 0.0f : 1.0f, random, scratch);
        break;
    }
}

// A yoyo's odd rounds play backwards.
bool IsBackwards(const TweenAnimation& tween, std::int64_t round) {
    return tween.loopType == LoopType::Yoyo && round % 2 == 1;
}

} // namespace

PlayState PlayTo(TweenAnimation& tween, Object& target, double elapsed, Random& random,
                 std::string& scratch) {
    const double delay = static_cast<double>(tween.delay);
    if (elapsed + TWEEN_TIME_EPSILON < delay) {
        return PlayState::Waiting;
    }
    if (!tween.started) {
        ReadStartValues(tween, target, random);
    }
    const double played = std::max(elapsed - delay, 0.0);
    const double duration = static_cast<double>(tween.duration);
    if (duration <= 0.0 ||
        (tween.loops != INFINITE_LOOPS && played + TWEEN_TIME_EPSILON >= duration * tween.loops)) {
        PlayToEnd(tween, target, random, scratch);
        return PlayState::Finished;
    }
    // A moment within the slack of a round's end already counts as the next round's start.
    tween.round = static_cast<std::int64_t>(std::floor((played + TWEEN_TIME_EPSILON) / duration));
    const double intoRound = std::clamp(played / duration - static_cast<double>(tween.round), 0.0, 1.0);
    const float forward = static_cast<float>(intoRound);
    const float time = IsBackwards(tween, tween.round) ? 1.0f - forward : forward;
    Apply(tween, target, EaseAt(tween.ease, time), random, scratch);
    return PlayState::Playing;
}

void PlayToEnd(TweenAnimation& tween, Object& target, Random& random, std::string& scratch) {
    if (!tween.started) {
        ReadStartValues(tween, target, random);
    }
    const std::int64_t lastRound = tween.loops == INFINITE_LOOPS ? tween.round : tween.loops - 1;
    ApplyEnd(tween, target, IsBackwards(tween, lastRound), random, scratch);
}

} // namespace sky::platform
