#include "platform/scenefile/JsonDocument.h"

#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

namespace {

// The offset of the first bracket that goes deeper than `maxDepth`, ignoring brackets inside
// strings; npos when the text stays within it. Malformed text is left to the parser.
std::size_t FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// nlohmann's message without its "[json.exception...] parse error at line 1, column 2: " lead.
std::string SyntaxMessage(const nlohmann::json::parse_error& error) {
    const std::string what = error.what();
    const std::size_t column = what.find("column ");
    const std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

TextPosition PositionOf(std::string_view text, std::size_t offset) {
    TextPosition position;
    const std::size_t end = offset < text.size() ? offset : text.size();
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

std::optional<nlohmann::json> ParseJsonDocument(std::string_view text, const std::string& file,
                                                const JsonLimits& limits, ProblemList& problems) {
    if (IsBlank(text)) {
        problems.Add(file, "/", "empty file; a content file holds one JSON object");
        return std::nullopt;
    }
    const std::size_t tooDeep = FirstTooDeep(text, limits.maxDepth);
    if (tooDeep != std::string_view::npos) {
        const TextPosition at = PositionOf(text, tooDeep);
        problems.Add(file, "/",
                     "nested deeper than " + std::to_string(limits.maxDepth) + " levels at line " +
                         std::to_string(at.line) + ", column " + std::to_string(at.column));
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // `byte` counts from 1 and points just past the character that broke the parse.
        const TextPosition at = PositionOf(text, error.byte > 0 ? error.byte - 1 : 0);
        problems.Add(file, "/",
                     "not JSON: line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " +
                         SyntaxMessage(error));
    }
    return std::nullopt;
}

} // namespace sky::platform
