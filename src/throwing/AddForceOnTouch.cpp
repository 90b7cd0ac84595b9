// The launch: a distance drawn from MinDist..MaxDist along the wielder's forward, and the speed
// of the arc at Angel that lands there under gravity.
#include "throwing/AddForceOnTouch.h"

#include <cmath>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace sky::throwing {

namespace {

constexpr float DEGREES_TO_RADIANS = 0.017453292f;
// A launch direction shorter than this (units) is none: the destination is straight above or below.
constexpr float MIN_DIRECTION_LENGTH = 1e-5f;

} // namespace

void AddForceOnTouch::Colliding(platform::Entity& touched) {
    platform::DamageOnTouch::Colliding(touched);
    // NOTE: the wielder stands inside its own swing; batting its body would send it flying with
    // every use. Everything else touched is batted, ignored for damage or not.
    if (IsWielder(touched)) {
        return;
    }
    HitBall(touched.GetComponent<platform::RigidBody>());
}

bool AddForceOnTouch::IsWielder(const platform::Entity& touched) const {
    const platform::Entity* owner = Owner.Get();
    for (const platform::Entity* e = &touched; owner != nullptr && e != nullptr; e = e->GetParent()) {
        if (e == owner) {
            return true;
        }
    }
    return false;
}

void AddForceOnTouch::HitBall(platform::RigidBody* otherRgb) {
    if (otherRgb == nullptr) {
        return;
    }
    newPower = GetWorld().GetRandom().Range(MinDist, MaxDist);
    // NOTE: in a shallower rig than the usual one the topmost ancestor there is gives the
    // direction, rather than no launch at all.
    const platform::Transform* launcher = &GetTransform();
    for (int generation = 0; generation < LAUNCHER_GENERATIONS && launcher->GetParent() != nullptr;
         ++generation) {
        launcher = launcher->GetParent();
    }
    const glm::vec3 destination = launcher->GetPosition() + launcher->Forward() * newPower;
    const glm::vec3 velocity = BallisticVelocity(destination, Angel);
    otherRgb->SetKinematic(false);
    otherRgb->SetDrag(0.0f);
    otherRgb->SetVelocity(velocity);
}

glm::vec3 AddForceOnTouch::BallisticVelocity(glm::vec3 destination, float angle) const {
    glm::vec3 direction = destination - GetTransform().GetPosition();
    const float height = direction.y;
    direction.y = 0.0f;
    const float across = glm::length(direction);
    const float elevation = angle * DEGREES_TO_RADIANS;
    const float tangent = std::tan(elevation);
    direction.y = across * tangent;
    const float reach = across + height / tangent;
    const float gravity = glm::length(platform::Physics(GetWorld()).GetGravity());
    const float squaredSpeed = reach * gravity / std::sin(2.0f * elevation);
    const float length = glm::length(direction);
    // NOTE: an elevation of 0 or 90 degrees, or a destination so far below that the arc would
    // need a negative reach, has no real speed; the body is stopped rather than given NaN.
    if (!(length > MIN_DIRECTION_LENGTH) || !std::isfinite(squaredSpeed) || squaredSpeed < 0.0f) {
        return glm::vec3(0.0f);
    }
    return std::sqrt(squaredSpeed) * direction / length;
}

void AddForceOnTouch::Describe(platform::TypeInfo<AddForceOnTouch>& t) {
    t.Inherit<platform::DamageOnTouch>();
    t.Field("MinDist", &AddForceOnTouch::MinDist);
    t.Field("MaxDist", &AddForceOnTouch::MaxDist);
    t.Field("Angel", &AddForceOnTouch::Angel);
}

} // namespace sky::throwing
