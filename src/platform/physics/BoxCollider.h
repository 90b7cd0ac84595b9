// BoxCollider: a box, `size` across on the entity's own axes, around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace sky::platform {

class BoxCollider final : public Collider {
public:
    // Full size on each local axis, in the entity's units. Usually (1, 1, 1).
    [[nodiscard]] glm::vec3 GetSize() const { return size_; }
    void SetSize(glm::vec3 size);

    [[nodiscard]] ColliderShape GetWorldShape() const override;

    static void Describe(TypeInfo<BoxCollider>& t);

private:
    glm::vec3 size_{1.0f}; // "size": entity units per local axis; usually (1, 1, 1)
};

} // namespace sky::platform
