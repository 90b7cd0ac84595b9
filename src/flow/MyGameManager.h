// MyGameManager: owns the course of a level (current level index and its storage, the player's
// score, won or lost, the three level operations the menus call, the device frame policy).
// Acts through the event bus and drives the heads-up display manager.
#pragma once

#include "platform/core/SingleInstance.h"

namespace sky::flow {

class MyGameManager final : public platform::SingleInstance<MyGameManager> {
public:
    // Index of the level being played, counted from 0; one value for the whole program.
    static inline int CurLevelNum = 0;
};

} // namespace sky::flow
