// BoxCollider2D: a rectangle in the world's x–y plane, turned with its entity about z. The flat
// damage area of a melee swing is one of these. Depends on Collider2D.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics2d/Collider2D.h"

namespace sky::platform {

class BoxCollider2D final : public Collider2D {
public:
    // Width and height in the entity's local units, before its scale. Usually (1, 1).
    glm::vec2 size{1.0f, 1.0f};

    static void Describe(TypeInfo<BoxCollider2D>& t);

protected:
    [[nodiscard]] Shape2D ShapeAt(const Placement& placement) const override;
};

} // namespace sky::platform
