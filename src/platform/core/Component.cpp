/*
 * Carries a component's requests to the world of its entity: enabling, routines and event
 * subscriptions. Most calls do nothing or refuse when there is no world, as in a template.
 */
#include "platform/core/Component.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky::platform {

std::size_t Component::triggerStayListeners_ = 0;

Component::~Component() {
    // Balances the increment in Entity::Attach. The type is null until then, so a component that
    // was never attached takes nothing off the count.
    if (type_ != nullptr && (type_->Hooks() & HookTriggerStay) != 0) {
        --triggerStayListeners_;
    }
}

World& Component::GetWorld() const {
    assert(entity_ && entity_->GetWorld() && "a component in a template has no world");
    return *entity_->GetWorld();
}

EventBus& Component::Bus() const {
    return GetWorld().Events();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Set before the sync, so that the world sees the new flag.
    enabled_ = enabled;
    if (World* world = entity_->GetWorld()) {
        world->SyncComponent(*this);
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (entity_->GetWorld() == nullptr || !entity_->IsActiveInHierarchy()) {
        Log::Warning(LogTag{"ROUTINES", entity_->GetName()}, "is inactive and cannot start a routine");
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), *this);
}

void Component::StopRoutine(RoutineId id) {
    if (World* world = entity_->GetWorld()) {
        world->Routines().Stop(id);
    }
}

void Component::StopAllRoutines() {
    if (World* world = entity_->GetWorld()) {
        world->Routines().StopOwnedBy(*this);
    }
}

void Component::UnsubscribeAll() {
    // Returning here also spares a component in a template the call to Bus, which asserts a world.
    if (subscriptions_.empty()) {
        return;
    }
    EventBus& bus = Bus();
    for (const Subscription subscription : subscriptions_) {
        bus.Unsubscribe(subscription);
    }
    subscriptions_.clear();
}

} // namespace sky::platform
