// CircleCollider2D: a disc in the world's x–y plane. Under a non-uniform scale it grows with the
// larger of the entity's x and y scales, so it stays a circle. Depends on Collider2D.
#pragma once

#include "platform/physics2d/Collider2D.h"

namespace sky::platform {

class CircleCollider2D final : public Collider2D {
public:
    // Radius in the entity's local units, before its scale. Usually 0.5.
    float radius = 0.5f;

    static void Describe(TypeInfo<CircleCollider2D>& t);

protected:
    [[nodiscard]] Shape2D ShapeAt(const Placement& placement) const override;
};

} // namespace sky::platform
