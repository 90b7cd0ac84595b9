#include "flow/DoActionOnEnterMM.h"

#include <algorithm>

#include "flow/GameTags.h"
#include "flow/ThrownWeapon.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/physics/Collider.h"

namespace sky::flow {

using namespace platform;

namespace {

// Throwers in one level, usually the player and two or three opponents; more only grows the list.
constexpr std::size_t UsualThrowers = 8;

} // namespace

void DoActionOnEnterMM::Awake() {
    triggerdBy.reserve(UsualThrowers);
    InitializeIfSet(EnterFeedback, GetEntity());
    InitializeIfSet(EnterFeedbackPlayer, GetEntity());
}

void DoActionOnEnterMM::OnEnable() {
    Subscribe<&DoActionOnEnterMM::OnSectionStart>(GameEvents::SectionStart);
    triggerdBy.clear();
}

void DoActionOnEnterMM::OnDisable() {
    triggerdBy.clear();
}

void DoActionOnEnterMM::OnTriggerEnter(Collider& other) {
    newEventEnter.Invoke();
    if (other.GetEntity().GetTag() != GameTags::Weapon) {
        return;
    }
    CountThrower(other);
}

void DoActionOnEnterMM::CountThrower(const Collider& weapon) {
    // A weapon's trigger may sit on a child of the entity that flies it.
    const auto* flight = weapon.GetEntity().GetComponentInParent<ThrownWeapon>();
    if (flight == nullptr) {
        Log::Warning("No WeaponScript");
        return;
    }
    // Throwers are told apart by their names: a weapon nobody threw has no one to credit.
    const Entity* thrower = flight->ThrowerEntity();
    if (thrower == nullptr) {
        Log::Warning("No thrower");
        return;
    }
    // Only a throw flies in: a weapon lying stuck where a zone is switched on (one left from the
    // attempt before, in the same gate of the rebuilt level) passes nothing.
    if (!flight->InFlight()) {
        return;
    }
    const Entity& throwerEntity = *thrower;
    const std::string& name = throwerEntity.GetName();
    if (std::find(triggerdBy.begin(), triggerdBy.end(), name) != triggerdBy.end()) {
        return;
    }
    triggerdBy.push_back(name);

    const Ref<FeedbackSet>& chosen =
        throwerEntity.GetTag() == GameTags::Player ? EnterFeedbackPlayer : EnterFeedback;
    if (FeedbackSet* feedback = chosen.Get()) {
        feedback->StopFeedbacks();
        feedback->PlayFeedbacks();
    }
    StartRoutine(RaiseAfterASecond(name));
}

Routine DoActionOnEnterMM::RaiseAfterASecond(std::string throwerName) {
    co_await Seconds(1.0);
    RaiseGameEvent(GetWorld().Events(), TriggerEventName, throwerName);
}

void DoActionOnEnterMM::Describe(TypeInfo<DoActionOnEnterMM>& t) {
    t.Field("newEventEnter", &DoActionOnEnterMM::newEventEnter);
    t.Field("TriggerEventName", &DoActionOnEnterMM::TriggerEventName);
    t.Field("EnterFeedback", &DoActionOnEnterMM::EnterFeedback);
    t.Field("EnterFeedbackPlayer", &DoActionOnEnterMM::EnterFeedbackPlayer);
}

} // namespace sky::flow
