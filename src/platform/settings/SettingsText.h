// The stored settings as text, one JSON object: {"CurPlayer": "Ann", "MaxPassedLevel": 3,
// "Volume": 0.5}. Ints are JSON integers, floats are JSON numbers with a fraction or exponent
// (2.0, never 2), texts are strings. What the settings file holds, and what the browser keeps
// in its local storage. Depends on SettingsStore's value types and nlohmann-json.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings/SettingsStore.h"

namespace sky::platform {

// The values a text holds, or why it is damaged: not JSON, not an object, or values that are
// not ints, floats or texts (every bad one named, so one line tells the whole story; then no
// value is kept).
struct ParsedSettings {
    SettingValues values;
    std::string damage;
};

[[nodiscard]] ParsedSettings ParseSettingsText(const std::string& bytes);

// Indented, keys in order, ending in a line break.
[[nodiscard]] std::string SettingsText(const SettingValues& values);

// The JSON pointer of a top-level key, so a reason names its place as "/MyCoins".
[[nodiscard]] std::string SettingPointer(std::string_view key);

} // namespace sky::platform
