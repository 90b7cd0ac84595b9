// BombSpawner: drops pooled entities ("Bomb"-tagged by default) at its own position, one after
// each wait drawn between MinFrequency and MaxFrequency, from the start of the game on.
// "SectionStart" switches it on. Depends on the object pool, the kit's PoolableObject and Health,
// and the event bus.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace sky::targets {

class BombSpawner : public platform::Component {
public:
    /* SETTINGS */
    // Tag of the pooled entities dropped. Usually "Bomb".
    std::string SpawnObjTag = "Bomb";
    // Timed drops happen only while true. Usually true.
    bool CanSpawn = true;
    // Range of each wait between drops, seconds. Usually 1 to 1.
    float MinFrequency = 1.0f;
    float MaxFrequency = 1.0f;

    /* STATE */
    // Game time of the last drop, seconds. NOTE: game time counts from the start of the game, so
    // a spawner made later than one wait in drops in its first frame.
    float _lastSpawnTimestamp = 0.0f;
    // The current wait, seconds.
    float _nextFrequency = 0.0f;

    /* OPERATIONS AND LIFECYCLE, overridable in this order */
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    virtual void Initialization();
    virtual void DetermineNextFrequency();
    void Update() override;
    // Drops one entity now. An empty pool drops nothing and records nothing, so the next frame
    // tries again.
    virtual void Spawn();
    virtual void ToggleSpawn();
    virtual void TurnSpawnOff();
    virtual void TurnSpawnOn();

    static void Describe(platform::TypeInfo<BombSpawner>& t);

protected:
    // "SectionStart": logs "START BOMB NOW" and switches spawning on; nothing switches it off.
    virtual void OnSectionStart();
};

} // namespace sky::targets
