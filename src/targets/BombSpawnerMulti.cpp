/*
 * SectionStart sets the waits for the level, draws a wait and a spawn point, and opens the timed
 * drops; SectionCompleted closes them. In between, Update calls Spawn whenever the wait has run
 * out and the level is high enough. Spawn uses the point drawn beforehand and, once it has dropped
 * something, draws the wait and the point for the following drop. So _nextFrequency and _nextPoint
 * always describe a drop still to come, and DetermineNextFrequency has to run before Spawn for the
 * point to count.
 */
#include "targets/BombSpawnerMulti.h"

#include "flow/GameEvents.h"
#include "flow/MyGameManager.h"
#include "flow/ObjectPooler.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/kit/Health.h"
#include "platform/physics/RigidBody.h"

namespace sky::targets {

using platform::Entity;

namespace {

// Waits between drops by level: from the first level of a row on, until the next row.
struct LevelFrequencies {
    int fromLevel;
    // Both bounds are in seconds and are copied into MinFrequency and MaxFrequency.
    float minFrequency;
    float maxFrequency;
};
// Below the first row (levels 0 to 4) the values set on the entity stay.
constexpr LevelFrequencies LevelTable[] = {{20, 2.5f, 4.5f}, {10, 3.0f, 5.0f}, {5, 4.0f, 6.0f}};

} // namespace

void BombSpawnerMulti::OnEnable() {
    Subscribe<&BombSpawnerMulti::OnSectionStart>(flow::GameEvents::SectionStart);
    Subscribe<&BombSpawnerMulti::OnSectionCompleted>(flow::GameEvents::SectionCompleted);
}

void BombSpawnerMulti::OnDisable() {}

void BombSpawnerMulti::Start() {
    Initialization();
}

void BombSpawnerMulti::Initialization() {
    DetermineNextFrequency();
}

void BombSpawnerMulti::DetermineNextFrequency() {
    platform::Random& random = GetWorld().GetRandom();
    _nextFrequency = random.Range(MinFrequency, MaxFrequency);
    // The wait is drawn before this test, so a spawner without points still has one; _nextPoint
    // then keeps its old value.
    if (!HasSpawnPoints()) {
        return;
    }
    // NOTE: the upper bound is the count minus one, so the last point is never drawn; with a
    // single point the range is empty and point 0 is taken.
    const int count = static_cast<int>(SpawnPoints.size());
    const int index = count > 1 ? random.Range(0, count - 1) : 0;
    _nextPoint = SpawnPoints[static_cast<std::size_t>(index)];
}

void BombSpawnerMulti::Update() {
    const auto now = static_cast<float>(GetWorld().GetTime().Now());
    // The level is read each frame, not just at section start. With SpawnStartAtLevel 10, level 9
    // gets no timed drops and level 10 does.
    if (now - _lastSpawnTimestamp > _nextFrequency && CanSpawn &&
        flow::MyGameManager::CurLevelNum >= SpawnStartAtLevel) {
        Spawn();
    }
}

void BombSpawnerMulti::Spawn() {
    if (!HasSpawnPoints()) {
        return;
    }
    flow::ObjectPooler* pool = flow::ObjectPooler::SharedInstance();
    Entity* bomb = pool != nullptr ? pool->GetPooledObject(SearchMode, SpawnObjTag) : nullptr;
    if (bomb == nullptr) {
        return;
    }
    // The reference is empty if nothing has been drawn yet or the point no longer exists; the drop
    // then happens at the spawner's own position.
    const platform::Transform* point = _nextPoint.Get();
    const glm::vec3 position = point != nullptr ? point->GetPosition() : GetTransform().GetPosition();
    bomb->GetTransform().SetPosition(position);
    // The body gets the position as well as the transform, before activation, so that physics does
    // not start it from where it was last used.
    if (auto* body = bomb->GetComponent<platform::RigidBody>()) {
        body->SetPosition(position);
    } else if (!reportedBodiless_) {
        reportedBodiless_ = true;
        platform::Log::Error(platform::LogTag{"BOMBSPAWNER", GetName()}, "drops [", bomb->GetName(),
                             "], which has no RigidBody; it is placed by its transform alone");
    }
    bomb->SetActive(true);
    if (auto* health = bomb->GetComponent<platform::Health>()) {
        health->Revive();
    }
    // Reached only after a drop. When the pool has nothing to give, the old time and wait stand,
    // and Update tries again in the next frame.
    _lastSpawnTimestamp = static_cast<float>(GetWorld().GetTime().Now());
    DetermineNextFrequency();
}

void BombSpawnerMulti::ToggleSpawn() {
    CanSpawn = !CanSpawn;
}

void BombSpawnerMulti::TurnSpawnOff() {
    CanSpawn = false;
}

void BombSpawnerMulti::TurnSpawnOn() {
    CanSpawn = true;
}

void BombSpawnerMulti::OnSectionStart() {
    // Must come before the draw, which reads the range set here: at level 12 the wait is then
    // drawn from 3 to 5 s, not from the previous range.
    ApplyLevelTable();
    DetermineNextFrequency();
    CanSpawn = true;
    // NOTE: this drop ignores SpawnStartAtLevel: it happens on every level.
    if (PreSpawnOnInit) {
        // Uses the point drawn just above. On success Spawn draws again, so the first timed drop
        // gets its own wait and point.
        Spawn();
    }
}

void BombSpawnerMulti::OnSectionCompleted() {
    CanSpawn = false;
}

void BombSpawnerMulti::ApplyLevelTable() {
    if (UseFixedSettings) {
        return;
    }
    // Rows run from the highest level down and the first match wins: level 12 fails the row for 20
    // and takes the one for 10. In ascending order level 25 would stop at the row for 5.
    for (const LevelFrequencies& row : LevelTable) {
        if (flow::MyGameManager::CurLevelNum >= row.fromLevel) {
            MinFrequency = row.minFrequency;
            MaxFrequency = row.maxFrequency;
            return;
        }
    }
}

bool BombSpawnerMulti::HasSpawnPoints() {
    if (!SpawnPoints.empty()) {
        return true;
    }
    // Asked on every draw and every Spawn, so the flag keeps the log to one line per spawner.
    if (!reportedNoSpawnPoints_) {
        reportedNoSpawnPoints_ = true;
        platform::Log::Error(platform::LogTag{"BOMBSPAWNER", GetName()},
                             "SpawnPoints is empty; it drops nothing");
    }
    return false;
}

void BombSpawnerMulti::Describe(platform::TypeInfo<BombSpawnerMulti>& t) {
    t.Field("SpawnPoints", &BombSpawnerMulti::SpawnPoints);
    t.Field("SpawnStartAtLevel", &BombSpawnerMulti::SpawnStartAtLevel);
    t.Field("SearchMode", &BombSpawnerMulti::SearchMode);
    t.Field("SpawnObjTag", &BombSpawnerMulti::SpawnObjTag);
    t.Field("PreSpawnOnInit", &BombSpawnerMulti::PreSpawnOnInit);
    t.Field("UseFixedSettings", &BombSpawnerMulti::UseFixedSettings);
    t.Field("CanSpawn", &BombSpawnerMulti::CanSpawn);
    t.Field("MinFrequency", &BombSpawnerMulti::MinFrequency);
    t.Field("MaxFrequency", &BombSpawnerMulti::MaxFrequency);
    t.Operation("Spawn", &BombSpawnerMulti::Spawn);
    t.Operation("ToggleSpawn", &BombSpawnerMulti::ToggleSpawn);
    t.Operation("TurnSpawnOff", &BombSpawnerMulti::TurnSpawnOff);
    t.Operation("TurnSpawnOn", &BombSpawnerMulti::TurnSpawnOn);
}

} // namespace sky::targets
