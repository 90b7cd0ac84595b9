/*
 * Builds a rectangle from the entity's placement for the 2D overlap tests.
 */
#include "platform/physics2d/BoxCollider2D.h"

namespace sky::platform {

Shape2D BoxCollider2D::ShapeAt(const Placement& placement) const {
    if (size.x < 0.0f || size.y < 0.0f) {
        WarnNegativeSizeOnce("size");
    }
    // Half extents: size (2, -4) at scale (1, 3) gives (1, 6).
    return Shape2D::Box(placement.center, placement.axisX, 0.5f * glm::abs(size) * placement.scale);
}

void BoxCollider2D::Describe(TypeInfo<BoxCollider2D>& t) {
    t.Inherit<Collider2D>();
    t.Field("size", &BoxCollider2D::size);
}

} // namespace sky::platform
