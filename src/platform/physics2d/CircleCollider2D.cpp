/*
 * Builds a disc from the entity's placement, warning about a negative radius but still using its
 * absolute value.
 */
#include "platform/physics2d/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace sky::platform {

Shape2D CircleCollider2D::ShapeAt(const Placement& placement) const {
    if (radius < 0.0f) {
        WarnNegativeSizeOnce("radius");
    }
    // Radius -0.5 at scale (2, 3) gives 0.5 * 3 = 1.5.
    return Shape2D::Circle(placement.center,
                           std::abs(radius) * std::max(placement.scale.x, placement.scale.y));
}

void CircleCollider2D::Describe(TypeInfo<CircleCollider2D>& t) {
    t.Inherit<Collider2D>();
    t.Field("radius", &CircleCollider2D::radius);
}

} // namespace sky::platform
