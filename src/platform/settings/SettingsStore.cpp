// Typed get/set over the shared value map; backends learn of changes through OnChanged.
#include "platform/settings/SettingsStore.h"

#include <cmath>

#include "platform/core/Log.h"

namespace sky::platform {

// Null means no such key or another type; only the second reaches the hook. The pointer leads into
// values_, so the getters copy from it at once.
template <typename T> const T* SettingsStore::Find(std::string_view key, std::string_view wanted) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return nullptr;
    }
    const T* value = std::get_if<T>(&it->second);
    if (value == nullptr) {
        OnReadAsOtherType(key, wanted);
    }
    return value;
}

// Ignores the type, so it can be true for a key whose Get still gives the default.
bool SettingsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key, "int");
    return value ? *value : defaultValue;
}

void SettingsStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key, "float");
    return value ? *value : defaultValue;
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    // A saved file could not hold NaN or infinity (JSON has no such numbers), so no backend does.
    if (!std::isfinite(value)) {
        Log::Error("SETTINGS: [" + std::string(key) + "] " + std::to_string(value) +
                   " is not a finite number; keeping the old value");
        return;
    }
    Store(key, value);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key, "text");
    return value ? *value : std::string(defaultValue);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    // The view is copied into a std::string here because SettingValue has no string_view
    // alternative.
    Store(key, std::string(value));
}

void SettingsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return;
    }
    values_.erase(it);
    OnChanged();
}

void SettingsStore::DeleteAll() {
    if (values_.empty()) {
        return;
    }
    values_.clear();
    // One call for the whole clear, however many keys went.
    OnChanged();
}

// The setters share this path. The map is updated before the hook runs, so a backend saving
// Values() from OnChanged writes the new value.
void SettingsStore::Store(std::string_view key, SettingValue value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        // Variants holding different types compare unequal, so storing int 2 over float 2.0 lands
        // here: the key changes type and the hook runs.
        it->second = std::move(value);
    } else {
        return;
    }
    OnChanged();
}

} // namespace sky::platform
