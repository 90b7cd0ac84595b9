#include "platform/physics2d/Collider2D.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"

namespace sky::platform {

namespace {

// The direction the rotation turns +x to in the x–y plane. When +x is turned straight along z
// (a quarter turn about y) the turned +y still shows the turn about z.
glm::vec2 TurnAboutZ(glm::quat rotation) {
    constexpr float tiny = 1e-12f;
    const glm::vec3 x = rotation * VectorRight;
    const glm::vec2 flatX{x.x, x.y};
    if (glm::dot(flatX, flatX) > tiny) {
        return glm::normalize(flatX);
    }
    const glm::vec3 y = rotation * VectorUp;
    return glm::normalize(glm::vec2{y.y, -y.x});
}

} // namespace

Rigidbody2D* Collider2D::GetAttachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>();
}

Shape2D Collider2D::WorldShape() const {
    const Transform& transform = GetTransform();
    Placement placement;
    placement.center = glm::vec2(transform.TransformPoint(glm::vec3(offset, 0.0f)));
    placement.axisX = TurnAboutZ(transform.GetRotation());
    placement.scale = glm::abs(glm::vec2(transform.GetLossyScale()));
    return ShapeAt(placement);
}

void Collider2D::OnEnable() {
    Physics2D(GetWorld()).Add(*this);
}

void Collider2D::OnDisable() {
    serial_ = 0;
}

void Collider2D::WarnNegativeSizeOnce(std::string_view what) const {
    if (warnedNegativeSize_) {
        return;
    }
    warnedNegativeSize_ = true;
    Log::Warning("Physics2D: " + GetType().Name() + " on '" + GetName() + "' has a negative " +
                 std::string(what) + "; its absolute value is used");
}

void Collider2D::Describe(TypeInfo<Collider2D>& t) {
    t.Field("offset", &Collider2D::offset);
    t.Field("isTrigger", &Collider2D::isTrigger);
}

} // namespace sky::platform
