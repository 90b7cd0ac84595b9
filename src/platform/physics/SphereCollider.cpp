/*
 * Turns a local radius and the entity's scale into a world-space ball, keeping the old radius when
 * sizes::Accept refuses a new one.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/physics/ColliderSizes.h"

namespace sky::platform {

void SphereCollider::SetRadius(float radius) {
    if (sizes::Accept(GetName(), "sphere radius", radius)) {
        radius_ = radius;
        ShapeChanged();
    }
}

ColliderShape SphereCollider::GetWorldShape() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    // Radius 0.5 under scale (1, -3, 2) passes 0.5 and 3 to Scaled.
    return ColliderShape::Sphere(sizes::Scaled(radius_, std::max({scale.x, scale.y, scale.z}), MinimumSize));
}

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &SphereCollider::radius_);
}

} // namespace sky::platform
