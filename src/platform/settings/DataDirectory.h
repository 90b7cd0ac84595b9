// The folder where the game keeps what it writes between runs (stored settings, analytics), one
// per user. Depends only on the environment.
#pragma once

#include <filesystem>

namespace sky::platform {

// $SKYTHROW_DATA_DIR, else $XDG_DATA_HOME/skythrow, else $HOME/.local/share/skythrow, else
// ./skythrow-data. Empty variables count as unset, and so does a relative XDG_DATA_HOME (the XDG
// convention ignores those). The folder may not exist yet: writers create it.
[[nodiscard]] std::filesystem::path DataDirectory();

} // namespace sky::platform
