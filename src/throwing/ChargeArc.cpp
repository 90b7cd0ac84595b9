// The flight in closed form, as the bot's aim works it out: after t seconds of steps dt the
// weapon is at origin + (push.x, push.y, push.z)·k·p·t, less ½·g·(t² + t·dt) in height. The dots
// cover the time until the height is back at the thrower's feet, evenly in time, so they bunch
// at the top of the arc as a thrown weapon slows there.
#include "throwing/ChargeArc.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::throwing {

using namespace platform;

glm::vec3 ChargeArc::FlightPoint(glm::vec3 origin, glm::vec3 push, float power, float mass, float stepSeconds,
                                 float gravity, float seconds) {
    const float speedPerPush = stepSeconds / mass * power;
    glm::vec3 point = origin + push * (speedPerPush * seconds);
    point.y += 0.5f * gravity * (seconds * seconds + seconds * stepSeconds);
    return point;
}

void ChargeArc::Start() {
    thrower_ = GetComponent<ThrowController>();
    if (const ThrowController* thrower = thrower_.Get()) {
        FoldAway(*thrower);
    }
}

void ChargeArc::LateUpdate() {
    const ThrowController* thrower = thrower_.Get();
    if (thrower == nullptr || thrower->WeaponCycle().pooledDots.empty()) {
        return;
    }
    const auto& cycle = thrower->WeaponCycle();
    const bool charging = cycle.isDragging && cycle.hasWeapon && !cycle.notReady;
    if (!charging || !LayAlongFlight(*thrower)) {
        FoldAway(*thrower);
    }
}

bool ChargeArc::LayAlongFlight(const ThrowController& thrower) {
    const auto& cycle = thrower.WeaponCycle();
    const WeaponScript* weapon = cycle.weaponScript.Get();
    const RigidBody* body = cycle.weaponRb.Get();
    const Transform* start = thrower.dotStartPoit.Get();
    const Transform* target = thrower.targetPoint.Get();
    if (weapon == nullptr || body == nullptr || start == nullptr || target == nullptr ||
        body->GetMass() <= 0.0f) {
        return false;
    }
    const float step = GetWorld().GetTime().FixedDeltaTime();
    const float gravity = Physics(GetWorld()).GetGravity().y;
    const glm::vec3 direction = target->GetPosition() - start->GetPosition();
    const glm::vec3 push{direction.x, weapon->firingAngle, direction.z};
    // The launch keeps the weapon's own x and takes the launch point's height; its z is where the
    // throw's swing has brought the hand by then, which is the launch point's.
    const glm::vec3 launchPoint = start->GetPosition();
    const glm::vec3 origin{weapon->GetTransform().GetPosition().x, launchPoint.y, launchPoint.z};
    // Until the flight is back down at the feet: ½·g·(t² + t·dt) − climb·t = drop, for t.
    const float climb = step / body->GetMass() * weapon->minVelocity * push.y;
    const float drop = origin.y - GetTransform().GetPosition().y;
    const float fall = -gravity;
    float seconds = maxSeconds;
    if (fall > 0.0f) {
        const float b = 0.5f * fall * step - climb;
        const float landing =
            (-b + std::sqrt(std::max(b * b + 2.0f * fall * std::max(drop, 0.0f), 0.0f))) / fall;
        seconds = std::clamp(landing, 0.0f, maxSeconds);
    }

    const auto& dots = cycle.pooledDots;
    const int count = static_cast<int>(dots.size());
    shownDots_ = 0;
    folded_ = false;
    for (int i = 0; i < count; ++i) {
        Transform* dot = dots[static_cast<std::size_t>(i)].Get();
        if (dot == nullptr) {
            continue;
        }
        const float t = seconds * static_cast<float>(i + 1) / static_cast<float>(count);
        dot->SetPosition(FlightPoint(origin, push, weapon->minVelocity, body->GetMass(), step, gravity, t));
        dot->SetLocalScale(glm::vec3(dotSize));
        ++shownDots_;
    }
    return true;
}

void ChargeArc::FoldAway(const ThrowController& thrower) {
    if (shownDots_ == 0 && folded_) {
        return;
    }
    for (const Ref<Transform>& ref : thrower.WeaponCycle().pooledDots) {
        if (Transform* dot = ref.Get()) {
            dot->SetLocalScale(glm::vec3(0.0f));
        }
    }
    shownDots_ = 0;
    folded_ = true;
}

void ChargeArc::Describe(TypeInfo<ChargeArc>& t) {
    t.Field("maxSeconds", &ChargeArc::maxSeconds, {0, 10});
    t.Field("dotSize", &ChargeArc::dotSize, {0, 5});
}

} // namespace sky::throwing
