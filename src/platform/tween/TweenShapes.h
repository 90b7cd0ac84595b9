// The shapes of punches, shakes and turns: how far from its start value the animated value is at
// a given progress (0..1). A shake drawn from the same seed is the same shake on every run. GLM
// and the game's Random.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Random.h"

namespace sky::platform {

// How many swings (or shake points) a punch or shake of `duration` seconds makes at `vibrato`
// swings per second: at least one unless vibrato is 0. Vibrato is a rate so that short punches
// stay smooth at 60 frames a second (ten swings in a tenth of a second would be noise).
[[nodiscard]] int SwingCount(int vibrato, float duration);

// A punch: the value is thrown out along `punch`, then swings back and forth around its start
// `swings` more times, each swing smaller, and comes to rest exactly on the start at t = 1.
// `elasticity` (0..1) scales the swings against the punch: 1 swings as far back as forward, 0
// never goes behind the start.
[[nodiscard]] glm::vec3 PunchOffset(glm::vec3 punch, float t, int swings, float elasticity);

// A shake: `points` random points visited one after the other, at even times, then back to
// zero at t = 1. Each point lies `strength` away along a direction (per axis: strength x
// direction); each direction is the reverse of the previous one turned by up to `randomness`
// degrees (0: straight back and forth, 180: anywhere). With `fadeOut` the points shrink
// evenly towards the end. The directions are drawn from a Random seeded with `seed`.
[[nodiscard]] glm::vec3 ShakeOffset(std::uint64_t seed, float t, glm::vec3 strength, int points,
                                    float randomness, bool fadeOut);

// A shake being played: it remembers how far along its random walk it is, so a frame only draws
// the points it has newly passed instead of walking again from the seed. Gives exactly
// ShakeOffset's values. Going back in time (a yoyo's backward round, a restarted loop) walks
// again from the seed.
class ShakeWalk {
public:
    ShakeWalk() = default;
    ShakeWalk(std::uint64_t seed, glm::vec3 strength, int points, float randomness, bool fadeOut);

    [[nodiscard]] glm::vec3 OffsetAt(float t);

private:
    void WalkFromSeed();
    // Moves on to the segment from point `segment` - 1 to point `segment`.
    void StepInto(int segment);
    [[nodiscard]] glm::vec3 PointAt(int index) const;

    std::uint64_t seed_ = 0;
    glm::vec3 strength_{0.0f};
    int points_ = 0;
    // Degrees, 0..180.
    float turn_ = 0.0f;
    bool fadeOut_ = true;

    // Where the walk is: segment_ runs from from_ to to_; -1 before the first draw.
    Random random_;
    int segment_ = -1;
    glm::vec3 direction_{0.0f};
    glm::vec3 from_{0.0f};
    glm::vec3 to_{0.0f};
};

// The short way round from one rotation to another (at most 180 degrees), worked out once so a
// frame costs two sines: exactly glm::slerp(from, to, t).
class RotationArc {
public:
    RotationArc() = default;
    RotationArc(glm::quat from, glm::quat to);

    [[nodiscard]] glm::quat At(float t) const;

private:
    glm::quat from_{1.0f, 0.0f, 0.0f, 0.0f};
    // `to`, or its negation when that is nearer `from`.
    glm::quat to_{1.0f, 0.0f, 0.0f, 0.0f};
    // Nearly the same rotation: mixed straight, as slerp does, to keep clear of sin(0).
    bool straight_ = true;
    float angle_ = 0.0f;
    float sinAngle_ = 0.0f;
};

} // namespace sky::platform
