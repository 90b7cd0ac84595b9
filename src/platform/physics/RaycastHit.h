// What the physics queries take and give: whether trigger volumes count, and the nearest hit of
// a ray.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace sky::platform {

class Collider;
class RigidBody;
class Transform;

enum class QueryTriggers {
    // Trigger volumes are invisible to the query.
    Ignore,
    // Trigger volumes are found like solid colliders.
    Collide,
};

struct RaycastHit {
    // The collider hit; reads null once it has been destroyed.
    Ref<Collider> collider;
    // World position where the ray meets the collider's surface.
    glm::vec3 point{0.0f};
    // Unit surface normal at the hit, facing the ray's origin.
    glm::vec3 normal{0.0f};
    // From the ray's origin to `point`, in units.
    float distance = 0.0f;

    // The hit collider's body, or null for a static collider (or one destroyed since).
    [[nodiscard]] RigidBody* GetRigidBody() const;
    [[nodiscard]] Transform* GetTransform() const;
};

} // namespace sky::platform
