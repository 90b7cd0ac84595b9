// PoolableObject: marks an entity that an object pool hands out and takes back. Whoever places
// a copy tells it when spawning is complete; with a lifetime set, the copy switches itself off
// that long after each activation, which frees it for the pool. The pool itself is game code.
// Depends on the core (routines, action lists).
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Component.h"

namespace sky::platform {

class PoolableObject : public Component {
public:
    /* SETTINGS */
    // Seconds of game time it stays active after each activation before it deactivates itself;
    // 0 (or less) keeps it until someone else switches it off. Usually 0.
    float LifeTime = 0.0f;
    // Run each time spawning is complete (a scene binding: start a fuse, play an effect).
    ActionList OnSpawnComplete;

    /* OPERATIONS */
    // The spawner has placed and activated the copy. Runs OnSpawnComplete; override to add
    // more, calling this first.
    virtual void TriggerOnSpawnComplete();
    // Switches the entity off, back to the pool.
    void Deactivate();

    /* STATE */
    // Spawning completed since the copy was last activated.
    [[nodiscard]] bool IsSpawnComplete() const { return spawnComplete_; }

    /* LIFECYCLE */
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<PoolableObject>& t);

private:
    Routine DeactivateAfterLifeTime();

    bool spawnComplete_ = false;
    RoutineId lifeTimeRoutine_;
};

} // namespace sky::platform
