// Ray: a half-line from an origin along a unit direction, in world space. What a camera gives
// for a point on the screen, ready to be cast into the physics scene.
#pragma once

#include <glm/glm.hpp>

namespace sky::platform {

struct Ray {
    glm::vec3 origin{0.0f};
    // Unit length.
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace sky::platform
