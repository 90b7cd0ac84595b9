#include "platform/kit/PoolableObject.h"

#include "platform/core/Entity.h"

namespace sky::platform {

void PoolableObject::TriggerOnSpawnComplete() {
    spawnComplete_ = true;
    OnSpawnComplete.Invoke();
}

void PoolableObject::Deactivate() {
    GetEntity().SetActive(false);
}

void PoolableObject::OnEnable() {
    spawnComplete_ = false;
    if (LifeTime > 0.0f) {
        // Owned by the entity: switching it off early ends the countdown with it.
        lifeTimeRoutine_ = StartRoutine(DeactivateAfterLifeTime());
    }
}

void PoolableObject::OnDisable() {
    spawnComplete_ = false;
    // Disabling only the component leaves its entity's routines running; the next OnEnable
    // starts a fresh countdown.
    StopRoutine(lifeTimeRoutine_);
    lifeTimeRoutine_ = {};
}

Routine PoolableObject::DeactivateAfterLifeTime() {
    co_await Seconds(LifeTime);
    Deactivate();
}

void PoolableObject::Describe(TypeInfo<PoolableObject>& t) {
    t.Field("LifeTime", &PoolableObject::LifeTime);
    t.Field("OnSpawnComplete", &PoolableObject::OnSpawnComplete);
    t.Operation("TriggerOnSpawnComplete", &PoolableObject::TriggerOnSpawnComplete);
    t.Operation("Deactivate", &PoolableObject::Deactivate);
}

} // namespace sky::platform
