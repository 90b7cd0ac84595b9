/*
 * Update compares the game time since the last drop with a drawn wait and calls Spawn once that
 * wait is over and CanSpawn is set. Spawn takes an entity from the shared pool, places it,
 * switches it on, then restarts the clock and draws the next wait. The switches and the section
 * event change CanSpawn alone, which only the timed path reads, so a direct call of Spawn drops
 * regardless.
 */
#include "targets/BombSpawner.h"

#include "flow/GameEvents.h"
#include "flow/ObjectPooler.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kit/Health.h"
#include "platform/kit/PoolableObject.h"

namespace sky::targets {

using platform::Entity;

void BombSpawner::OnEnable() {
    Subscribe<&BombSpawner::OnSectionStart>(flow::GameEvents::SectionStart);
}

void BombSpawner::OnDisable() {}

void BombSpawner::Start() {
    Initialization();
}

void BombSpawner::Initialization() {
    DetermineNextFrequency();
}

void BombSpawner::DetermineNextFrequency() {
    _nextFrequency = GetWorld().GetRandom().Range(MinFrequency, MaxFrequency);
}

void BombSpawner::Update() {
    const auto now = static_cast<float>(GetWorld().GetTime().Now());
    // The clock keeps running while CanSpawn is false, so switching it on after a pause longer
    // than the wait drops in the next frame.
    if (now - _lastSpawnTimestamp > _nextFrequency && CanSpawn) {
        Spawn();
    }
}

void BombSpawner::Spawn() {
    flow::ObjectPooler* pool = flow::ObjectPooler::SharedInstance();
    Entity* bomb = pool != nullptr ? pool->GetPooledObjectByTag(SpawnObjTag) : nullptr;
    if (bomb == nullptr) {
        return;
    }
    auto* poolable = bomb->GetComponent<platform::PoolableObject>();
    if (poolable == nullptr) {
        // NOTE: nothing is recorded, so this repeats every frame while the pool hands it out.
        platform::Log::Error(GetName(),
                             " is trying to spawn objects that don't have a PoolableObject component.");
        return;
    }
    // Placed before it is switched on, so that whatever runs on activation already finds it at the
    // drop point.
    bomb->GetTransform().SetPosition(GetTransform().GetPosition());
    bomb->SetActive(true);
    poolable->TriggerOnSpawnComplete();
    if (auto* health = bomb->GetComponent<platform::Health>()) {
        health->Revive();
    }
    // A direct drop restarts the wait too: with a wait of 1 s, one at 10.4 s holds the next timed
    // drop back until after 11.4 s.
    _lastSpawnTimestamp = static_cast<float>(GetWorld().GetTime().Now());
    DetermineNextFrequency();
}

void BombSpawner::ToggleSpawn() {
    CanSpawn = !CanSpawn;
}

void BombSpawner::TurnSpawnOff() {
    CanSpawn = false;
}

void BombSpawner::TurnSpawnOn() {
    CanSpawn = true;
}

void BombSpawner::OnSectionStart() {
    platform::Log::Info("START BOMB NOW");
    CanSpawn = true;
}

void BombSpawner::Describe(platform::TypeInfo<BombSpawner>& t) {
    t.Field("SpawnObjTag", &BombSpawner::SpawnObjTag);
    t.Field("CanSpawn", &BombSpawner::CanSpawn);
    t.Field("MinFrequency", &BombSpawner::MinFrequency);
    t.Field("MaxFrequency", &BombSpawner::MaxFrequency);
    t.Operation("Spawn", &BombSpawner::Spawn);
    t.Operation("ToggleSpawn", &BombSpawner::ToggleSpawn);
    t.Operation("TurnSpawnOff", &BombSpawner::TurnSpawnOff);
    t.Operation("TurnSpawnOn", &BombSpawner::TurnSpawnOn);
}

} // namespace sky::targets
