// The kit as scene files see it: every component found by its class name, with the settings
// and operations the game's scenes and bindings name.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/kit/KitTypes.h"

namespace sky::platform {
namespace {

// Registers the kit's types and checks each one against a table of the names that scenes and
// bindings use. A renamed, removed or added field fails here, before a scene that depends on it
// does.
TEST(KitTypesTest, EveryComponentIsFoundByNameWithTheNamesScenesUse) {
    RegisterKitTypes();
    struct Row {
        const char* type;
        std::vector<const char*> fields;
        std::vector<const char*> operations;
    };
    const Row rows[] = {
        {"Character", {"PlayerID", "CharacterModel"}, {}},
        {"Health", {"InitialHealth", "MaximumHealth", "DeathAction"}, {"Kill", "Revive"}},
        {"PoolableObject", {"LifeTime", "OnSpawnComplete"}, {"TriggerOnSpawnComplete", "Deactivate"}},
        {"ProgressBar", {"PlayerID", "ForegroundBar", "BarSlider", "SmoothFill", "SmoothTime"}, {}},
        {"RadialProgressBar", {"RadialImage"}, {}},
        {"CharacterWeapon", {"Owner", "TimeBetweenUses"}, {"Initialization", "UseWeapon"}},
        {"DamageOnTouch",
         {"TargetLayerMask", "DamageCaused", "Knockback", "KnockbackForce", "InvincibilityDuration", "Owner"},
         {"IgnoreGameObject", "StopIgnoringObject", "ClearIgnoreList"}},
        {"PointsManager", {}, {}},
        {"LevelManager", {"PlayerCharacter"}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        const TypeDescriptor* type = TypeRegistry::Global().Find(row.type);
        // Ends the whole test, not just this row, since the pointer is used right below.
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->CanCreate());
        // The count catches a field added without being listed, and the lookups below catch one
        // that was renamed; both are needed, as a rename leaves the count the same.
        EXPECT_EQ(type->Fields().size(), row.fields.size()) << "every setting is listed here";
        for (const char* field : row.fields) {
            EXPECT_NE(type->FindField(field), nullptr) << field;
        }
        for (const char* operation : row.operations) {
            // Operations are only looked up, not counted, so one missing from the table goes
            // unnoticed.
            EXPECT_NE(type->FindOperation(operation), nullptr) << operation;
        }
    }
}

} // namespace
} // namespace sky::platform
