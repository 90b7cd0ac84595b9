// The keyboard keys the game reads. Backends map their own key codes onto these; keys the game
// never asks about are not listed and are dropped by the backend.
#pragma once

namespace sky::platform {

enum class Key { Space, LeftArrow, RightArrow, UpArrow, DownArrow, W, A, S, D, Escape, Return, Count };

// How many keys there are, for tables indexed by key.
inline constexpr int KEY_COUNT = static_cast<int>(Key::Count);

} // namespace sky::platform
