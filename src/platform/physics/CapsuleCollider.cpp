/*
 * Keeps a capsule's local radius, height and axis, and passes each accepted change to ShapeChanged
 * so that a collider already in physics is updated. GetWorldShape turns these local sizes into
 * world units from the transform's current scale.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/physics/ColliderSizes.h"

namespace sky::platform {

void CapsuleCollider::SetRadius(float radius) {
    if (sizes::Accept(GetName(), "capsule radius", radius)) {
        radius_ = radius;
        ShapeChanged();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (sizes::Accept(GetName(), "capsule height", height)) {
        height_ = height;
        ShapeChanged();
    }
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    axis_ = axis;
    ShapeChanged();
}

ColliderShape CapsuleCollider::GetWorldShape() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    // The axis value serves as a vector index, and the modulo finds the other two: index 1 gives 2
    // and 0.
    const int along = static_cast<int>(axis_);
    // The radius spreads over the two axes across the capsule; the larger one counts.
    const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
    // SetRadius and SetHeight don't compare the two sizes; ColliderShape::Capsule does, so a
    // scaled radius of 1.5 with height 2 becomes height 3.
    return ColliderShape::Capsule(sizes::Scaled(radius_, across, MinimumSize),
                                  sizes::Scaled(height_, scale[along], MinimumSize), axis_);
}

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("radius", &CapsuleCollider::radius_);
    t.Field("height", &CapsuleCollider::height_);
    t.Field("axis", &CapsuleCollider::axis_);
}

} // namespace sky::platform
