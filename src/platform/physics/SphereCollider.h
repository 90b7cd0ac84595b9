// SphereCollider: a ball of `radius` around `center`; a non-uniform scale takes its largest axis.
#pragma once

#include "platform/physics/Collider.h"

namespace sky::platform {

class SphereCollider final : public Collider {
public:
    // In the entity's units. Usually 0.5.
    [[nodiscard]] float GetRadius() const { return radius_; }
    void SetRadius(float radius);

    [[nodiscard]] ColliderShape GetWorldShape() const override;

    static void Describe(TypeInfo<SphereCollider>& t);

private:
    float radius_ = 0.5f; // "radius": entity units; usually 0.5
};

} // namespace sky::platform
