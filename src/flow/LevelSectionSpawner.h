// LevelSectionSpawner: builds the current level from its design record whenever a level starts,
// and keeps what the rest of the game reads of it: the sections built, the record being played and
// whether the last level was lost (so that a random level replays its layout). Reached as Instance().
#pragma once

#include <vector>

#include "flow/LevelData.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace sky::flow {

class LevelSectionSpawner : public platform::SingleInstance<LevelSectionSpawner> {
public:
    /* STATE */
    // The sections of the built level, in chain order; each one's first child is where a
    // thrower stands on it.
    std::vector<platform::Ref<platform::Entity>> listSections;
    // Copy of the record being played.
    LevelData CurrentLevelData;
    // The last level was lost: the next random build replays its layout. Written by the game
    // manager.
    bool playerWasDead = false;
};

} // namespace sky::flow
