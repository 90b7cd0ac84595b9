// Bounds: an axis-aligned box in world space (centre and half-size), what a collider reports as
// its world bounds. Plain GLM maths, no physics engine behind it.
#pragma once

#include <glm/glm.hpp>

namespace sky::platform {

struct Bounds {
    glm::vec3 center{0.0f};
    // Half the size on each axis; never negative.
    glm::vec3 extents{0.0f};

    [[nodiscard]] static Bounds FromMinMax(glm::vec3 min, glm::vec3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    [[nodiscard]] glm::vec3 Min() const { return center - extents; }
    [[nodiscard]] glm::vec3 Max() const { return center + extents; }
    [[nodiscard]] glm::vec3 Size() const { return extents * 2.0f; }

    // Inside or on the surface.
    [[nodiscard]] bool Contains(glm::vec3 point) const {
        return glm::all(glm::lessThanEqual(glm::abs(point - center), extents));
    }
    [[nodiscard]] bool Intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
    }
    // The point of the box nearest to `point`: the point itself when it is inside.
    [[nodiscard]] glm::vec3 ClosestPoint(glm::vec3 point) const { return glm::clamp(point, Min(), Max()); }
};

} // namespace sky::platform
