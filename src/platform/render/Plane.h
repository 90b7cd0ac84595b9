// Plane: an infinite flat surface given by a unit normal and its signed distance from the world
// origin along that normal. Dragging on the ground casts the pointer's ray (Camera.h) onto one.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/render/Ray.h"

namespace sky::platform {

struct Plane {
    // Unit length; the side it points to is the plane's front.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // Signed distance of the plane from the origin along `normal`: points p on it have
    // dot(normal, p) + distance == 0.
    float distance = 0.0f;

    // The plane with this normal (normalised) through `point`.
    [[nodiscard]] static Plane Through(glm::vec3 inNormal, glm::vec3 point) {
        const glm::vec3 n = glm::normalize(inNormal);
        return {n, -glm::dot(n, point)};
    }

    // Signed distance of a point from the plane, positive on its front.
    [[nodiscard]] float GetDistanceToPoint(glm::vec3 point) const {
        return glm::dot(normal, point) + distance;
    }

    // How far along the ray it meets the plane, from either side; nothing for a ray parallel to
    // the plane or one pointing away from it (the meeting point would lie behind its origin).
    [[nodiscard]] std::optional<float> Raycast(const Ray& ray) const {
        const float along = glm::dot(ray.direction, normal);
        // Parallel within round-off: the ray never meets the plane or lies in it.
        if (glm::abs(along) < 1e-6f) {
            return std::nullopt;
        }
        const float enter = -GetDistanceToPoint(ray.origin) / along;
        if (enter < 0.0f) {
            return std::nullopt;
        }
        return enter;
    }
};

} // namespace sky::platform
