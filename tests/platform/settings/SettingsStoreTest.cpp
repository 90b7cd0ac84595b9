// Typed storage rules every settings backend shares, through MemorySettings and a counting
// backend that shows which calls count as changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Log.h"
#include "platform/settings/MemorySettings.h"

namespace sky::platform {
namespace {

// Stores values through the typed setters, reads them back through the three getters, and checks
// what each write or delete does to the store. The first tests use MemorySettings, where one key
// holds one value of one type and a read with the wrong getter gives the caller's default. The
// last test swaps in a subclass of SettingsStore that overrides the change hook, so it can tell
// writes that alter something from writes that do not.
TEST(SettingsStore, AGetOfAMissingKeyOrOfAnotherTypeGivesTheDefault) {
    MemorySettings settings;
    settings.SetInt("MaxPassedLevel", 4);
    settings.SetFloat("Volume", 0.5f);
    settings.SetString("CurPlayer", "Ann");
    settings.SetString("DigitsText", "7");
    settings.SetFloat("WholeFloat", 3.0f);

    // One stored key with the answer expected from all three getters. The defaults passed below
    // (-1, -1.5f, "none") differ from every stored value, so a default cannot pass for a hit.
    struct Row {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    const Row rows[] = {
        {"MaxPassedLevel", 4, -1.5f, "none"}, {"Volume", -1, 0.5f, "none"},
        {"CurPlayer", -1, -1.5f, "Ann"},      {"DigitsText", -1, -1.5f, "7"},
        {"WholeFloat", -1, 3.0f, "none"},     {"Missing", -1, -1.5f, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(settings.GetInt(row.key, -1), row.asInt);
        EXPECT_EQ(settings.GetFloat(row.key, -1.5f), row.asFloat);
        EXPECT_EQ(settings.GetString(row.key, "none"), row.asString);
    }

    // The int 4 must be gone, not hidden behind the string: GetInt gives -1 here, where a store
    // with one table per type would still give 4.
    settings.SetString("MaxPassedLevel", "five");
    EXPECT_EQ(settings.GetInt("MaxPassedLevel", -1), -1) << "a Set of another type replaces the old value";
    EXPECT_EQ(settings.GetString("MaxPassedLevel"), "five");
}

TEST(SettingsStore, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEveryKey) {
    MemorySettings settings;
    settings.SetInt("MaxPassedLevel", 9);
    settings.SetString("CurPlayer", "Ann");
    settings.SetInt("MyCoins", 120);

    settings.DeleteKey("CurPlayer");
    // Deleting a key that was never stored must leave the other entries as they are.
    settings.DeleteKey("NeverStored");
    EXPECT_FALSE(settings.HasKey("CurPlayer"));
    EXPECT_EQ(settings.GetString("CurPlayer", "none"), "none");
    EXPECT_EQ(settings.GetInt("MaxPassedLevel"), 9);
    EXPECT_EQ(settings.GetInt("MyCoins"), 120);

    settings.DeleteAll();
    EXPECT_FALSE(settings.HasKey("MaxPassedLevel"));
    EXPECT_FALSE(settings.HasKey("MyCoins"));
}

TEST(SettingsStore, ANonFiniteFloatIsRefusedWithOneErrorLineAndTheOldValueKept) {
    const float rows[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
    for (const float value : rows) {
        SCOPED_TRACE(value);
        MemorySettings settings;
        settings.SetFloat("Volume", 0.25f);
        // Capturing starts after the valid write, so the single line counted below belongs to the
        // refused one.
        LogCapture log;
        settings.SetFloat("Volume", value);
        EXPECT_EQ(settings.GetFloat("Volume"), 0.25f);
        // An assert, because the next line indexes Lines()[0] and must not run on an empty list.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("SETTINGS: [Volume]"));
    }
}

// Counts the saves a file backend would make.
class CountingSettings final : public SettingsStore {
public:
    int changes = 0; // OnChanged calls so far
protected:
    void OnChanged() override { ++changes; }
};

TEST(SettingsStore, OnlyCallsThatChangeAValueReachTheBackend) {
    CountingSettings settings;
    settings.SetInt("MyCoins", 5);
    settings.SetInt("MyCoins", 5);
    settings.DeleteKey("NeverStored");
    EXPECT_EQ(settings.changes, 1) << "an equal value or a missing key is not a change";

    // MyCoins goes from int 5 to float 5.0, so the comparison has to include the type as well as
    // the number.
    settings.SetFloat("MyCoins", 5.0f);
    EXPECT_EQ(settings.changes, 2) << "the same number as another type is a change";
    settings.SetString("CurPlayer", "Ann");
    settings.SetString("CurPlayer", "Bea");
    EXPECT_EQ(settings.changes, 4);

    // DeleteKey makes the fifth change and the first DeleteAll the sixth, as MyCoins is still
    // stored. The second DeleteAll finds nothing.
    settings.DeleteKey("CurPlayer");
    settings.DeleteAll();
    settings.DeleteAll();
    EXPECT_EQ(settings.changes, 6) << "clearing an empty store is not a change";
}

} // namespace
} // namespace sky::platform
