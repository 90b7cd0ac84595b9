// Where the player's name is kept between runs, and the name shown before one is ever typed.
// Depends on the stored settings.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings/Settings.h"

namespace sky::ui {

// A text value; written only by the name editor.
inline constexpr std::string_view CurPlayerKey = "CurPlayer";
inline constexpr std::string_view DefaultPlayerName = "Player";

// The stored name, or "Player" while nothing is stored. An empty stored name stays empty.
[[nodiscard]] inline std::string StoredPlayerName(const platform::Settings& settings) {
    return settings.HasKey(CurPlayerKey) ? settings.GetString(CurPlayerKey) : std::string(DefaultPlayerName);
}

} // namespace sky::ui
