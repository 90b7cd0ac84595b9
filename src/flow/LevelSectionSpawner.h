// LevelSectionSpawner: builds the current level from its design record whenever a level starts,
// and keeps what the rest of the game reads of it: the record being played and whether the last
// level was lost (so that a random level replays its layout). Reached as Instance().
#pragma once

#include "flow/LevelData.h"
#include "platform/core/SingleInstance.h"

namespace sky::flow {

class LevelSectionSpawner : public platform::SingleInstance<LevelSectionSpawner> {
public:
    /* STATE */
    // Copy of the record being played.
    LevelData CurrentLevelData;
    // The last level was lost: the next random build replays its layout. Written by the game
    // manager.
    bool playerWasDead = false;
};

} // namespace sky::flow
