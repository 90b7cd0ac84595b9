/*
 * Keeps a box's size in local units and derives its world shape from the entity's scale on
 * request.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/ColliderSizes.h"

namespace sky::platform {

void BoxCollider::SetSize(glm::vec3 size) {
    // All three axes must pass before anything is stored, so one refused axis leaves the old size
    // whole.
    if (sizes::Accept(GetName(), "box size x", size.x) && sizes::Accept(GetName(), "box size y", size.y) &&
        sizes::Accept(GetName(), "box size z", size.z)) {
        size_ = size;
        ShapeChanged();
    }
}

ColliderShape BoxCollider::GetWorldShape() const {
    const glm::vec3 scale = GetTransform().GetLossyScale();
    glm::vec3 half;
    for (int axis = 0; axis < 3; ++axis) {
        // Halved because the shape takes half-sizes: a scaled 6 becomes 3.
        half[axis] = sizes::Scaled(size_[axis], scale[axis], MinimumSize) * 0.5f;
    }
    return ColliderShape::Box(half);
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("size", &BoxCollider::size_);
}

} // namespace sky::platform
