// Reading a content file's text as JSON, with the checks that keep a broken or hostile file
// harmless: a size limit, a nesting limit (checked before parsing, so no deep tree is ever
// built), and syntax errors reported with their line and column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky::platform {

class ProblemList;

struct JsonLimits {
    // Deepest nesting of arrays and objects. Usually 128: an entity five children deep uses 12.
    int maxDepth = 128;
};

// The parsed document, or nothing with the reasons added to `problems` under `file`.
[[nodiscard]] std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                              const JsonLimits& limits, ProblemList& problems);

// Line and column (both from 1) of a byte offset, for messages.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
[[nodiscard]] TextPosition PositionOf(std::string_view text, std::size_t offset);

} // namespace sky::platform
