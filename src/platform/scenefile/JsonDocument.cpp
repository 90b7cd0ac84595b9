/*
 * Parses a content file in two passes over the same text. The first runs a Checker that stores no
 * values and stops at the first syntax error or at a bracket nested too deep; only text that
 * passes is parsed again into a tree. When the first pass fails, the helpers turn the place of the
 * failure into a line and column for the message.
 */
#include "platform/scenefile/JsonDocument.h"

#include "platform/scenefile/LoadProblem.h"

namespace sky::platform {

namespace {

// Walks the text as the parser sees it without building anything: counts nesting and keeps the
// first syntax error.
class Checker final : public nlohmann::json_sax<ContentJson> {
public:
    explicit Checker(int maxDepth) : maxDepth_(maxDepth) {}

    // Returning true tells the parser to go on. Values are of no interest here, so only the
    // brackets and parse_error do any work.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool key(string_t&) override { return true; }
    bool start_object(std::size_t) override { return Deeper(); }
    bool end_object() override { return Shallower(); }
    bool start_array(std::size_t) override { return Deeper(); }
    bool end_array() override { return Shallower(); }

    // The parser does not call this when a callback stops it, so after a stop for depth error_
    // stays empty and TooDeep is what tells the two failures apart.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::json::exception& error) override {
        errorAt_ = position;
        error_ = error.what();
        return false;
    }

    [[nodiscard]] bool TooDeep() const { return tooDeep_; }
    [[nodiscard]] std::size_t ErrorAt() const { return errorAt_; }
    [[nodiscard]] const std::string& Error() const { return error_; }

private:
    bool Deeper() {
        // With a limit of 2, the third open bracket makes depth_ 3 and ends the parse. No later
        // bracket can then overwrite the flag.
        tooDeep_ = ++depth_ > maxDepth_;
        return !tooDeep_;
    }
    bool Shallower() {
        --depth_;
        return true;
    }

    int maxDepth_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::size_t errorAt_ = 0;
    std::string error_;
};

// The offset of the first bracket deeper than `maxDepth`, for text that is JSON up to there.
std::size_t FirstTooDeep(std::string_view text, int maxDepth) {
    // Has to count as Checker does, or the reported place would not be the one that stopped the
    // parse. With a limit of 2, the text {"a[":[[ gives offset 7: the bracket at 3 is inside a
    // string and is ignored.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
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
    return text.size();
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// nlohmann's message without its "[json.exception...] parse error at line 1, column 2: " lead.
std::string SyntaxMessage(const std::string& what) {
    // Text without a column is kept whole; nlohmann reports a number too large for a double, such
    // as 1e999, that way.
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

std::optional<ContentJson> ParseJsonDocument(std::string_view text, const std::string& file,
                                             const JsonLimits& limits, ProblemList& problems) {
    if (IsBlank(text)) {
        problems.Add(file, "/", "empty file; a content file holds one JSON object");
        return std::nullopt;
    }
    Checker checker(limits.maxDepth);
    if (!ContentJson::sax_parse(text, &checker)) {
        if (checker.TooDeep()) {
            const TextPosition at = PositionOf(text, FirstTooDeep(text, limits.maxDepth));
            problems.Add(file, "/",
                         "nested deeper than " + std::to_string(limits.maxDepth) + " levels at line " +
                             std::to_string(at.line) + ", column " + std::to_string(at.column));
        } else {
            // The position counts from 1 and points at the character that broke the parse.
            const TextPosition at = PositionOf(text, checker.ErrorAt() > 0 ? checker.ErrorAt() - 1 : 0);
            problems.Add(file, "/",
                         "not JSON: line " + std::to_string(at.line) + ", column " +
                             std::to_string(at.column) + ": " + SyntaxMessage(checker.Error()));
        }
        return std::nullopt;
    }
    // parse throws on bad text, but the same text has just been accepted by the same parser, so
    // syntax errors do not get this far.
    return ContentJson::parse(text);
}

} // namespace sky::platform
