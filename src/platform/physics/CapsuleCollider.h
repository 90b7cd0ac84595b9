// CapsuleCollider: a cylinder with a half ball on each end, lying along one of the entity's own
// axes, around `center`.
#pragma once

#include "platform/physics/Collider.h"

namespace sky::platform {

class CapsuleCollider final : public Collider {
public:
    // In the entity's units. Usually 0.5.
    [[nodiscard]] float GetRadius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included, in the entity's units; never less than twice the radius. Usually 2.
    [[nodiscard]] float GetHeight() const { return height_; }
    void SetHeight(float height);
    // The local axis it lies along. Usually Y.
    [[nodiscard]] CapsuleAxis GetAxis() const { return axis_; }
    void SetAxis(CapsuleAxis axis);

    [[nodiscard]] ColliderShape GetWorldShape() const override;

    static void Describe(TypeInfo<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;               // "radius": entity units; usually 0.5
    float height_ = 2.0f;               // "height": entity units, end to end; usually 2
    CapsuleAxis axis_ = CapsuleAxis::Y; // "axis": the local axis it lies along; usually Y
};

} // namespace sky::platform
