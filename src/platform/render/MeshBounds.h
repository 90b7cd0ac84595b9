// MeshBounds: the axis-aligned box that encloses a drawn mesh, in local or world space; what a
// backend culls with and what tests measure a renderer's reach by.
#pragma once

#include <glm/glm.hpp>

namespace sky::platform {

struct MeshBounds {
    glm::vec3 center{0.0f};
    // Half the size along each axis.
    glm::vec3 extents{0.0f};

    [[nodiscard]] glm::vec3 Min() const { return center - extents; }
    [[nodiscard]] glm::vec3 Max() const { return center + extents; }
    [[nodiscard]] glm::vec3 Size() const { return extents * 2.0f; }

    // The world box around this local box carried by `localToWorld` (rotation and scale
    // included): the extents of the turned box projected on each world axis.
    [[nodiscard]] MeshBounds Transformed(const glm::mat4& localToWorld) const {
        const glm::mat3 linear(localToWorld);
        const glm::mat3 absolute(glm::abs(linear[0]), glm::abs(linear[1]), glm::abs(linear[2]));
        return {glm::vec3(localToWorld * glm::vec4(center, 1.0f)), absolute * extents};
    }
};

} // namespace sky::platform
