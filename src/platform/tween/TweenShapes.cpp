// Punch and shake shapes. A shake's points are regenerated from its seed on every call (a
// dozen cheap draws), so a running shake needs no storage beyond the seed.
#include "platform/tween/TweenShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Random.h"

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
    if (points <= 0 || !(t > 0.0f) || t >= 1.0f) {
        return glm::vec3(0.0f);
    }
    // Segment s runs from point s - 1 to point s; the first starts from zero, the last
    // (s == points) returns to it.
    const float position = t * static_cast<float>(points + 1);
    const int segment = std::min(static_cast<int>(position), points);
    const float along = position - static_cast<float>(segment);
    const float turn = std::clamp(randomness, 0.0f, 180.0f);

    Random random(seed);
    auto pointAt = [&](int index, glm::vec3 direction) {
        const float fade = fadeOut ? static_cast<float>(points - index) / static_cast<float>(points) : 1.0f;
        return strength * direction * fade;
    };
    glm::vec3 direction = random.OnUnitSphere();
    glm::vec3 from(0.0f);
    glm::vec3 to = pointAt(0, direction);
    for (int index = 1; index <= segment; ++index) {
        from = to;
        if (index == points) {
            to = glm::vec3(0.0f);
        } else {
            direction = Deviate(-direction, turn, random);
            to = pointAt(index, direction);
        }
    }
    return from + (to - from) * along;
}

} // namespace sky::platform
