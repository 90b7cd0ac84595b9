// Health: damage and its invincibility window on game time, death by deactivation or
// destruction, revive, and the inputs it refuses.
#include <gtest/gtest.h>

#include "platform/kit/Health.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

// Runs Health against a small game world: a test makes an entity through Make, hits it with
// Damage, and reads the outcome from the health, its entity and the log. Make names its entities
// "Bomb", and the log checks rely on that name. Time passes only through world.Step(), so hits
// made without a step between them fall at the same game time. The attacker is shared as the
// instigator of the hits.
class HealthTest : public testing::TestWorld {
protected:
    // Settings in place before the health wakes, as a scene or template gives them.
    Health& Make(int initial, int maximum, HealthDeathAction death = HealthDeathAction::Deactivate) {
        Entity& entity = world.CreateEntity("Bomb");
        // Switched off before the component is added, so that Health does not wake until the
        // limits and the death action below are in place.
        entity.SetActive(false);
        auto& health = entity.AddComponent<Health>();
        health.InitialHealth = initial;
        health.MaximumHealth = maximum;
        health.DeathAction = death;
        entity.SetActive(true);
        return health;
    }

    Entity& attacker = world.CreateEntity("Attacker");
};

TEST_F(HealthTest, WakesWithItsInitialHealthCappedAtTheMaximum) {
    EXPECT_EQ(Make(7, 10).GetCurrentHealth(), 7);
    // The second call makes another entity beside the first; its 30 is cut to the maximum of 10.
    EXPECT_EQ(Make(30, 10).GetCurrentHealth(), 10);
}

TEST_F(HealthTest, DamageIsRefusedForTheInvincibilityWindowCountedInGameTime) {
    Health& health = Make(100, 100);
    world.Step();
    ASSERT_TRUE(health.Damage(10, &attacker, 0.2f));
    EXPECT_EQ(health.GetCurrentHealth(), 90);
    EXPECT_EQ(health.GetLastInstigator(), &attacker);

    // 0.2 s is 12 frames: refused in the 11 frames between, accepted in the 12th.
    for (int frame = 1; frame < 12; ++frame) {
        world.Step();
        // Each refused hit asks for a window of 0.2 s of its own. That the hit after the twelfth
        // step lands shows a refused hit does not extend the running window.
        EXPECT_FALSE(health.Damage(10, &attacker, 0.2f)) << "frame " << frame;
    }
    world.Step();
    // An accepted hit replaces the last instigator even when it names nobody, so the attacker of
    // the first hit is not kept.
    EXPECT_TRUE(health.Damage(10, nullptr, 0.0f));
    EXPECT_EQ(health.GetCurrentHealth(), 80);
    EXPECT_EQ(health.GetLastInstigator(), nullptr);
    // Without a window the next hit lands at once.
    EXPECT_TRUE(health.Damage(10, nullptr, 0.0f));
    EXPECT_EQ(health.GetCurrentHealth(), 70);
}

TEST_F(HealthTest, DeathDeactivatesOrDestroysAsSet) {
    struct Row {
        HealthDeathAction death;
        bool activeAfter;
        bool existsAfterFrame;
    };
    // Destruction waits for the frame: after the killing blow the destroyed entity still exists
    // and still counts as active, and only the step removes it. Deactivation is the reverse,
    // inactive at once but still there afterwards.
    for (const Row& row :
         {Row{HealthDeathAction::Deactivate, false, true}, Row{HealthDeathAction::Destroy, true, false}}) {
        SCOPED_TRACE(static_cast<int>(row.death));
        Health& health = Make(10, 10, row.death);
        // Held as a Ref because the Destroy row loses its entity in the step below; the Ref then
        // turns false, where the plain health reference can no longer be used.
        const Ref<Entity> entity(health.GetEntity());
        // 25 from 10 would leave -15, but the health stops at 0.
        EXPECT_TRUE(health.Damage(25, &attacker, 0.0f));
        EXPECT_TRUE(health.IsDead());
        EXPECT_EQ(health.GetCurrentHealth(), 0) << "never below 0";
        EXPECT_EQ(entity->IsActiveSelf(), row.activeAfter);
        EXPECT_FALSE(health.Damage(5, &attacker, 0.0f)) << "the dead take no damage";
        world.Step();
        EXPECT_EQ(static_cast<bool>(entity), row.existsAfterFrame);
    }
}

TEST_F(HealthTest, ReviveRestoresFullHealthActiveAndOpenToDamageAtOnce) {
    Health& health = Make(4, 10);
    // The killing blow asks for a window of 5 s and no step follows, so the hit accepted after the
    // revive shows that Revive itself ends the window.
    ASSERT_TRUE(health.Damage(4, &attacker, 5.0f));
    ASSERT_FALSE(health.GetEntity().IsActiveSelf());

    health.Revive();
    EXPECT_FALSE(health.IsDead());
    EXPECT_EQ(health.GetCurrentHealth(), 10) << "full is the maximum, not the initial health";
    EXPECT_TRUE(health.GetEntity().IsActiveInHierarchy());
    EXPECT_FALSE(health.IsInvulnerable()) << "the window of the killing blow is over";
    EXPECT_TRUE(health.Damage(3, &attacker, 0.0f));
    EXPECT_EQ(health.GetCurrentHealth(), 7);

    // A revive of the living (a spawner reviving a fresh copy) just tops it up.
    health.Revive();
    EXPECT_EQ(health.GetCurrentHealth(), 10);
}

TEST_F(HealthTest, NothingOrNegativeDamageChangesNothingAndNegativeIsReported) {
    Health& health = Make(10, 10);
    EXPECT_FALSE(health.Damage(0, &attacker, 1.0f));
    EXPECT_FALSE(health.IsInvulnerable()) << "no hit, no window";
    // A negative amount must not heal: the health stays at 10, the call returns false and the log
    // gets a line with the entity's name and the amount.
    EXPECT_FALSE(health.Damage(-5, &attacker, 1.0f));
    EXPECT_EQ(health.GetCurrentHealth(), 10);
    EXPECT_TRUE(log.Contains("KIT: [Bomb] Damage of -5 ignored"));
}

TEST_F(HealthTest, StartingWithoutHealthIsReported) {
    Health& health = Make(0, 10);
    EXPECT_TRUE(log.Contains("KIT: [Bomb] starts with 0 health"));
    // Starting at 0 is not the same as being dead: the first hit is still accepted, and it is that
    // hit which brings death.
    EXPECT_TRUE(health.Damage(1, &attacker, 0.0f));
    EXPECT_TRUE(health.IsDead());
}

} // namespace
} // namespace sky::platform
