// The weapon base: its owner, its initialisation at start, its use step behind the cooldown,
// and game weapons that extend it and are driven by name through the registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/kit/Character.h"
#include "platform/kit/CharacterWeapon.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

// A game weapon: writes down its steps, the way a melee weapon would set up its area and swing.
class JournalingWeapon : public CharacterWeapon {
public:
    std::vector<std::string> steps;
    int swingRange = 3; // a setting of its own, next to the base's

    void Initialization() override {
        CharacterWeapon::Initialization();
        steps.push_back("init for " + (GetOwner() ? GetOwner()->GetName() : std::string("nobody")));
    }
    void WeaponUse() override {
        CharacterWeapon::WeaponUse();
        steps.push_back("use");
    }

    static void Describe(TypeInfo<JournalingWeapon>& t) {
        t.Inherit<CharacterWeapon>();
        t.Field("swingRange", &JournalingWeapon::swingRange);
    }
};

class CharacterWeaponTest : public testing::TestWorld {
protected:
    Entity& hero = world.CreateEntity("Hero");
    Character& character = hero.AddComponent<Character>();
    Entity& hand = hero.CreateChild("Hand");
    JournalingWeapon& weapon = hand.CreateChild("Bat").AddComponent<JournalingWeapon>();
};

TEST_F(CharacterWeaponTest, InitialisesOnceAtStartWithTheCharacterAboveAsOwner) {
    EXPECT_TRUE(weapon.steps.empty());
    StepFrames(3);
    EXPECT_EQ(weapon.steps, (std::vector<std::string>{"init for Hero"}));
    EXPECT_EQ(weapon.GetOwner(), &character);

    // Handed to someone else: the new owner takes effect when it is initialised again.
    Entity& other = world.CreateEntity("Rival");
    weapon.SetOwner(&other.AddComponent<Character>());
    weapon.Initialization();
    EXPECT_EQ(weapon.steps.back(), "init for Rival");
}

TEST_F(CharacterWeaponTest, UseRunsTheUseStepOncePerCooldownAndNotWhileSwitchedOff) {
    weapon.TimeBetweenUses = 0.5f;
    // Used before its first frame: it initialises itself first.
    EXPECT_TRUE(weapon.UseWeapon());
    EXPECT_EQ(weapon.steps, (std::vector<std::string>{"init for Hero", "use"}));

    StepFrames(29);
    EXPECT_TRUE(weapon.IsCoolingDown());
    EXPECT_FALSE(weapon.UseWeapon());
    world.Step();
    EXPECT_TRUE(weapon.UseWeapon()) << "30 frames are 0.5 s";

    weapon.TimeBetweenUses = 0.0f;
    EXPECT_TRUE(weapon.UseWeapon()) << "without a cooldown every use counts";
    weapon.SetEnabled(false);
    EXPECT_FALSE(weapon.UseWeapon());
    EXPECT_EQ(weapon.steps.size(), 4u);
}

TEST_F(CharacterWeaponTest, ExtendedWeaponKeepsTheBaseSettingsAndOperationsByName) {
    const TypeDescriptor& type = TypeInfo<JournalingWeapon>::Descriptor();
    for (const char* field : {"Owner", "TimeBetweenUses", "swingRange"}) {
        EXPECT_NE(type.FindField(field), nullptr) << field;
    }
    // A scene binding reaches the game weapon's own steps through the base's operations.
    EXPECT_TRUE(InvokeOperation(weapon, "UseWeapon"));
    EXPECT_EQ(weapon.steps.back(), "use");
}

} // namespace
} // namespace sky::platform
