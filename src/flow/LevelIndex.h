// The index of the level being played, counted from 0: one value for the whole program, which
// the game manager reads from stored settings and raises with each win (its CurLevelNum) and the
// section spawner pulls back past the last level. Plain data, so that the display can show it
// without depending on the manager.
#pragma once

namespace sky::flow {

inline int CurrentLevelIndex = 0;

} // namespace sky::flow
