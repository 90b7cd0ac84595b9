// Content paths: every file a scene names (templates, assets, layer names) is given relative to
// the content root, with '/' between folders. Normalising makes one spelling per file, which is
// what the template and asset caches are keyed by.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sky::platform {

// "templates/./enemies/../Weapon.json" -> "templates/Weapon.json". Empty when the path is empty,
// absolute, leaves the content root ("../x"), holds a backslash or a control character, or
// names a folder ("templates/").
[[nodiscard]] std::optional<std::string> NormaliseContentPath(std::string_view path);

} // namespace sky::platform
