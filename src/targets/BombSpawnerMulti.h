// BombSpawnerMulti: drops pooled entities ("Bomb"-tagged by default) at one of several spawn
// points, from "SectionStart" until "SectionCompleted", and from a given level on; the waits grow
// shorter with the level. Depends on the object pool, the kit's Health, physics (the dropped
// entity's body), the game manager's CurLevelNum and the event bus.
#pragma once

#include <string>
#include <vector>

#include "flow/SearchPoolTag.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace sky::targets {

class BombSpawnerMulti : public platform::Component {
public:
    /* SETTINGS */
    // Candidate drop points; at least one. NOTE: the last one is never drawn (unless it is the
    // only one).
    std::vector<platform::Ref<platform::Transform>> SpawnPoints;
    // Timed drops happen only from this level index on (counted from 0). Usually 10.
    int SpawnStartAtLevel = 10;
    // Whether SpawnObjTag is a tag or a template name. Usually Tag.
    flow::SearchPoolTag SearchMode = flow::SearchPoolTag::Tag;
    // The tag or name asked of the pool. Usually "Bomb".
    std::string SpawnObjTag = "Bomb";
    // Drop one at once when a section starts, on every level. Usually true.
    bool PreSpawnOnInit = true;
    // Keep MinFrequency and MaxFrequency as set instead of the level table. Usually false.
    bool UseFixedSettings = false;
    // Timed drops happen only while true; "SectionStart" sets it, "SectionCompleted" clears it.
    bool CanSpawn = false;
    // Range of each wait between drops, seconds; the level table overwrites it. Usually 1 to 1.
    float MinFrequency = 1.0f;
    float MaxFrequency = 1.0f;

    /* STATE */
    // Game time of the last drop, seconds; not reset when spawning resumes.
    float _lastSpawnTimestamp = 0.0f;
    // The current wait, seconds.
    float _nextFrequency = 0.0f;
    // Where the next drop goes.
    platform::Ref<platform::Transform> _nextPoint;

    /* OPERATIONS AND LIFECYCLE, overridable in this order */
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    virtual void Initialization();
    // Draws the next wait and the next spawn point.
    virtual void DetermineNextFrequency();
    void Update() override;
    // Drops one entity now at _nextPoint; an empty pool drops nothing.
    virtual void Spawn();
    virtual void ToggleSpawn();
    virtual void TurnSpawnOff();
    virtual void TurnSpawnOn();

    static void Describe(platform::TypeInfo<BombSpawnerMulti>& t);

protected:
    // The level table, then the next wait, spawning on, and the immediate drop if asked for.
    virtual void OnSectionStart();
    virtual void OnSectionCompleted();
    // Overwrites MinFrequency and MaxFrequency from the current level, unless UseFixedSettings.
    void ApplyLevelTable();

private:
    // Without spawn points the spawner drops nothing (reported once).
    [[nodiscard]] bool HasSpawnPoints();

    bool reportedNoSpawnPoints_ = false;
    bool reportedBodiless_ = false;
};

} // namespace sky::targets
