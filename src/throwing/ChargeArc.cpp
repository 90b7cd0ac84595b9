// The dots follow the launch flight (LaunchFlight.h) of the power held so far. They cover the time
// until the height is back at the thrower's feet, evenly in time, so they bunch at the top of the
// arc as a thrown weapon slows there.
#include "throwing/ChargeArc.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Transform.h"
#include "throwing/LaunchFlight.h"
#include "throwing/ThrowController.h"
#include "throwing/WeaponScript.h"

namespace sky::throwing {

using namespace platform;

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
    std::optional<LaunchModel> launch = LaunchOf(thrower);
    if (!launch.has_value() || launch->mass <= 0.0f) {
        return false;
    }
    const WeaponScript& weapon = *cycle.weaponScript.Get();
    const float power = weapon.minVelocity;
    const float step = launch->stepSeconds;
    // The launch keeps the weapon's own x and takes the launch point's height; its z is where the
    // throw's swing has brought the hand by then, which is the launch point's.
    launch->origin.x = weapon.GetTransform().GetPosition().x;
    // Until the flight is back down at the feet: ½·g·(t² + t·dt) − climb·t = drop, for t.
    const float climb = step / launch->mass * power * launch->firingAngle;
    const float drop = launch->origin.y - GetTransform().GetPosition().y;
    const float fall = -launch->gravity;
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
        dot->SetPosition(FlightPoint(*launch, power, t));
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
