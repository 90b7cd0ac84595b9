// PointsEvent: a change to the player's score or coin count, heard by the score keeper.
#pragma once

namespace sky::platform {

// The numbers are part of the data the levels are authored with; keep them.
enum class PointsMethod { Add = 0, Set = 1, AddCoin = 2 };

struct PointsEvent {
    PointsMethod type;
    int Points; // points added or set, or coins added for AddCoin
};

} // namespace sky::platform
