// ZoneType: which side of the field a scoring zone (CountPoints) stands on, and so who scores
// when a bomb lands in it. Written by name ("ENEMY", "PLAYER") in scene files.
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::flow {

enum class ZoneType {
    // The enemies' side: a bomb here is a point for the player.
    ENEMY = 0,
    // The player's side: a bomb here is a point for the enemies.
    PLAYER = 1,
};

} // namespace sky::flow

namespace sky::platform {

template <> struct EnumNames<flow::ZoneType> {
    static constexpr EnumValue values[] = {{"ENEMY", 0}, {"PLAYER", 1}};
};

} // namespace sky::platform
