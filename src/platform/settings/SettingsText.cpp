// The stored settings as JSON text: reading it back with every bad value named, and writing it.
#include "platform/settings/SettingsText.h"

#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace sky::platform {

namespace {

// Floats kept as float (not double) so a saved 0.1f reads "0.1" in the file rather than the
// 17 digits of its double widening, and reads back to the same float.
using SettingsJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// nlohmann's message without its "[json.exception.parse_error.101] " id.
std::string WithoutExceptionId(const char* what) {
    const std::string text = what;
    const std::size_t close = text.find("] ");
    return text.starts_with("[json.exception.") && close != std::string::npos ? text.substr(close + 2) : text;
}

std::string ParseFailureReason(const SettingsJson::exception& failure) {
    std::string message = WithoutExceptionId(failure.what());
    const auto* parseError = dynamic_cast<const SettingsJson::parse_error*>(&failure);
    if (!parseError) {
        return message;
    }
    // "parse error at line 1, column 8: syntax error ..." -> "parse error at byte 8: syntax error ..."
    const std::size_t detail = message.find(": ");
    if (!message.starts_with("parse error at line") || detail == std::string::npos) {
        return message;
    }
    return "parse error at byte " + std::to_string(parseError->byte) + ": " + message.substr(detail + 2);
}

std::optional<SettingValue> ToSettingValue(const SettingsJson& json) {
    if (json.is_string()) {
        return json.get<std::string>();
    }
    if (json.is_number_float()) {
        return json.get<float>();
    }
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(INT_MAX)
                   ? std::optional<SettingValue>(static_cast<int>(value))
                   : std::nullopt;
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        return value >= INT_MIN && value <= INT_MAX ? std::optional<SettingValue>(static_cast<int>(value))
                                                    : std::nullopt;
    }
    return std::nullopt;
}

// What a rejected value is, without quoting it: a nested object could be any size.
std::string Describe(const SettingsJson& json) {
    if (json.is_null()) {
        return "null";
    }
    return std::string(json.is_object() || json.is_array() ? "an " : "a ") + json.type_name();
}

} // namespace

std::string SettingPointer(std::string_view key) {
    std::string pointer = "/";
    for (const char c : key) {
        pointer += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    }
    return pointer;
}

ParsedSettings ParseSettingsText(const std::string& bytes) {
    ParsedSettings parsed;
    SettingsJson json;
    try {
        json = SettingsJson::parse(bytes);
    } catch (const SettingsJson::exception& failure) {
        parsed.damage = ParseFailureReason(failure);
        return parsed;
    }
    if (!json.is_object()) {
        parsed.damage = "not a JSON object but " + Describe(json);
        return parsed;
    }
    for (const auto& [key, value] : json.items()) {
        if (std::optional<SettingValue> setting = ToSettingValue(value)) {
            parsed.values.emplace(key, std::move(*setting));
            continue;
        }
        parsed.damage += parsed.damage.empty() ? "" : ", ";
        // Floats that overflow already failed the parse, so a number here is a whole number.
        const std::string what = value.is_number() ? "a whole number outside the int range" : Describe(value);
        parsed.damage += SettingPointer(key) + " holds " + what;
    }
    if (!parsed.damage.empty()) {
        parsed.damage += "; only ints, floats and texts are kept";
        parsed.values.clear();
    }
    return parsed;
}

std::string SettingsText(const SettingValues& values) {
    SettingsJson json = SettingsJson::object();
    for (const auto& entry : values) {
        // A named reference rather than a captured structured binding, which clang 14 (the fuzz
        // build's compiler) cannot capture.
        const auto& key = entry.first;
        std::visit([&json, &key](const auto& v) { json[key] = v; }, entry.second);
    }
    // Texts that are not valid UTF-8 are saved with U+FFFD in place of the bad bytes: a file that
    // cannot be written at all would lose every other value with it.
    return json.dump(2, ' ', false, SettingsJson::error_handler_t::replace) + "\n";
}

} // namespace sky::platform
