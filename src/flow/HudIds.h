// The ids the game's code gives the heads-up display's progress bars (ProgressBar::PlayerID in
// the scene), as GameEvents.h is for event names.
#pragma once

#include <string_view>

namespace sky::flow::HudIds {

// The player's bar: the manager fills it with the level's score, the player's thrower with the
// sections passed (each writes over the other).
inline constexpr std::string_view PlayerBar = "Player1";

} // namespace sky::flow::HudIds
