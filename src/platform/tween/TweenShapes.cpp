// Punch, shake and turn shapes. A shake's walk is replayed from its seed only when time goes
// back; playing forwards, each point is drawn once.
#include "platform/tween/TweenShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/geometric.hpp>

namespace sky::platform {

namespace {

// A direction shorter than this (squared) cannot define a turning axis.
constexpr float MIN_AXIS_LENGTH_SQ = 1e-8f;

// `direction` turned by a random angle in [0, maxDegrees] about a random axis at right angles.
glm::vec3 Deviate(glm::vec3 direction, float maxDegrees, Random& random) {
    glm::vec3 axis = glm::cross(direction, random.OnUnitSphere());
    if (glm::dot(axis, axis) < MIN_AXIS_LENGTH_SQ) {
        // The draw came out (anti)parallel: any axis at right angles will do.
        axis = glm::cross(direction, std::abs(direction.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
    }
    const float angle = glm::radians(random.Range(0.0f, maxDegrees));
    return glm::angleAxis(angle, glm::normalize(axis)) * direction;
}

} // namespace

int SwingCount(int vibrato, float duration) {
    if (vibrato <= 0 || !(duration > 0.0f)) {
        return 0;
    }
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
}

glm::vec3 PunchOffset(glm::vec3 punch, float t, int swings, float elasticity) {
    if (!(t > 0.0f) || t >= 1.0f) {
        return glm::vec3(0.0f);
    }
    // swings + 1 half waves: the punch itself, then the swings.
    const float halfWaves = static_cast<float>(std::max(swings, 0) + 1);
    float wave = std::sin(std::numbers::pi_v<float> * halfWaves * t);
    if (wave < 0.0f) {
        wave *= std::clamp(elasticity, 0.0f, 1.0f);
    }
    return punch * (wave * (1.0f - t));
}

glm::vec3 ShakeOffset(std::uint64_t seed, float t, glm::vec3 strength, int points, float randomness,
                      bool fadeOut) {
    ShakeWalk walk(seed, strength, points, randomness, fadeOut);
    return walk.OffsetAt(t);
}

/* SHAKE WALK */

ShakeWalk::ShakeWalk(std::uint64_t seed, glm::vec3 strength, int points, float randomness, bool fadeOut)
    : seed_(seed), strength_(strength), points_(points), turn_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {}

glm::vec3 ShakeWalk::OffsetAt(float t) {
    if (points_ <= 0 || !(t > 0.0f) || t >= 1.0f) {
        return glm::vec3(0.0f);
    }
    // Segment s runs from point s - 1 to point s; the first starts from zero, the last
    // (s == points) returns to it.
    const float position = t * static_cast<float>(points_ + 1);
    const int segment = std::min(static_cast<int>(position), points_);
    const float along = position - static_cast<float>(segment);
    if (segment < segment_ || segment_ < 0) {
        WalkFromSeed();
    }
    while (segment_ < segment) {
        StepInto(segment_ + 1);
    }
    return from_ + (to_ - from_) * along;
}

void ShakeWalk::WalkFromSeed() {
    random_.Seed(seed_);
    direction_ = random_.OnUnitSphere();
    from_ = glm::vec3(0.0f);
    to_ = PointAt(0);
    segment_ = 0;
}

void ShakeWalk::StepInto(int segment) {
    segment_ = segment;
    from_ = to_;
    if (segment == points_) {
        to_ = glm::vec3(0.0f);
    } else {
        direction_ = Deviate(-direction_, turn_, random_);
        to_ = PointAt(segment);
    }
}

glm::vec3 ShakeWalk::PointAt(int index) const {
    const float fade = fadeOut_ ? static_cast<float>(points_ - index) / static_cast<float>(points_) : 1.0f;
    return strength_ * direction_ * fade;
}

/* ROTATION ARC */

RotationArc::RotationArc(glm::quat from, glm::quat to) : from_(from), to_(to) {
    // The same steps as glm::slerp, taken once.
    float cosTheta = glm::dot(from, to);
    if (cosTheta < 0.0f) {
        to_ = -to;
        cosTheta = -cosTheta;
    }
    straight_ = cosTheta > 1.0f - std::numeric_limits<float>::epsilon();
    if (!straight_) {
        angle_ = std::acos(cosTheta);
        sinAngle_ = std::sin(angle_);
    }
}

glm::quat RotationArc::At(float t) const {
    if (straight_) {
        return glm::quat(glm::mix(from_.w, to_.w, t), glm::mix(from_.x, to_.x, t),
                         glm::mix(from_.y, to_.y, t), glm::mix(from_.z, to_.z, t));
    }
    return (std::sin((1.0f - t) * angle_) * from_ + std::sin(t * angle_) * to_) / sinAngle_;
}

} // namespace sky::platform
