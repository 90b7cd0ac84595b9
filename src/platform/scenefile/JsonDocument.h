// Reading a content file's text as JSON: nesting and syntax are checked in one pass that builds
// nothing, so no deep or huge tree is ever made from a bad file; errors carry line and column.
// Objects keep their keys in file order, so problems come out in the order they appear.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sky::platform {

class ProblemList;

using ContentJson = nlohmann::ordered_json;

struct JsonLimits {
    // Deepest nesting of arrays and objects. Usually 128: an entity five children deep uses 12.
    int maxDepth = 128;
};

// The parsed document, or nothing with the reasons added to `problems` under `file`.
[[nodiscard]] std::optional<ContentJson> ParseJsonDocument(std::string_view text, const std::string& file,
                                                           const JsonLimits& limits, ProblemList& problems);

// Line and column (both from 1) of a byte offset, for messages.
struct TextPosition {
    std::size_t line = 1;
    std::size_t column = 1;
};
[[nodiscard]] TextPosition PositionOf(std::string_view text, std::size_t offset);

} // namespace sky::platform
