// Stored settings: the small key-value store the game keeps between runs (reached level, current
// player, coins). Interface only; MemorySettings and FileSettings are the backends.
#pragma once

#include <string>
#include <string_view>

namespace sky::platform {

// NOTE: a key holds one typed value. Reading it as another type gives the default, and ints and
// floats are distinct: a key written with SetFloat is not readable with GetInt.
class Settings {
public:
    virtual ~Settings() = default;

    [[nodiscard]] virtual bool HasKey(std::string_view key) const = 0;

    [[nodiscard]] virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;

    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
    // Only finite values are stored; NaN or infinity is refused with an error line.
    virtual void SetFloat(std::string_view key, float value) = 0;

    [[nodiscard]] virtual std::string GetString(std::string_view key,
                                                std::string_view defaultValue = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    // Removing a key that is not there does nothing.
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // The game found the stored value of `key` unusable (out of its range) and is about to
    // replace it: a store backed by a file keeps the file as it was loaded aside before the next
    // save, as it does for a value of the wrong type. Others have nothing to keep.
    virtual void KeepLoadedCopy(std::string_view key) { (void)key; }
};

} // namespace sky::platform
