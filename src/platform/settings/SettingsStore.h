// The value storage every settings backend shares: typed values by key in memory, and a hook a
// backend overrides to persist them. Depends on Settings.h only.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/settings/Settings.h"

namespace sky::platform {

using SettingValue = std::variant<int, float, std::string>;
// Ordered so a saved file lists keys the same way every time; std::less<> finds by string_view.
using SettingValues = std::map<std::string, SettingValue, std::less<>>;

class SettingsStore : public Settings {
public:
    [[nodiscard]] bool HasKey(std::string_view key) const final;

    [[nodiscard]] int GetInt(std::string_view key, int defaultValue = 0) const final;
    void SetInt(std::string_view key, int value) final;

    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0) const final;
    void SetFloat(std::string_view key, float value) final;

    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = "") const final;
    void SetString(std::string_view key, std::string_view value) final;

    void DeleteKey(std::string_view key) final;
    void DeleteAll() final;

    // Every value, by key: what a recorded session starts from.
    [[nodiscard]] const SettingValues& Values() const { return values_; }

protected:
    // Called after every call that changed a value; a Set to the value already stored, or a
    // delete of a missing key, is not a change and does not call it.
    virtual void OnChanged() {}
    // Called when a Get finds `key` holding another type than `wanted` ("int", "float", "text")
    // and gives the default instead: a file edited by hand, or a key the game uses two ways.
    virtual void OnReadAsOtherType(std::string_view key, std::string_view wanted) const {
        (void)key;
        (void)wanted;
    }

    // Replaces everything without calling OnChanged: for a backend loading what it saved.
    void ReplaceValues(SettingValues values) { values_ = std::move(values); }

private:
    // The stored value if the key holds a T, else null (and the hook hears of another type).
    template <typename T> const T* Find(std::string_view key, std::string_view wanted) const;
    void Store(std::string_view key, SettingValue value);

    SettingValues values_;
};

} // namespace sky::platform
