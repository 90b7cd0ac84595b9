// What a flying weapon's trigger contacts do, by the tag of what it touches: scoring and the
// fever count for enemies and bombs, pulls for shields, obstacles and the castle (hidden or
// shown, frozen in flight or in the hand), nothing for the rest; the fever weapon cycle.
#include <gtest/gtest.h>

#include <string>

#include "ThrowingRange.h"
#include "platform/anim/Animator.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/kit/RadialProgressBar.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/WorldText.h"
#include "targets/RagdollScript.h"
#include "throwing/WeaponTrigger.h"

namespace sky::throwing {
namespace {

using platform::Entity;
using platform::RigidBody;

// Volumes big enough that a full-power throw along the lane crosses them, thin along z.
constexpr glm::vec3 Wall{3.0f, 20.0f, 0.3f};
// A full hold: the knife's power climbs from 10 to its cap of 50 in 40 frames.
constexpr int FullHold = 45;

class WeaponHitTest : public ThrowingRange {
protected:
    Entity* ThrowFull(ThrowController& thrower) {
        HoldAndRelease(FullHold);
        return StepUntilLaunch(thrower);
    }

    // Whether the thrower starts a pull within `frames`.
    bool StepUntilPull(ThrowController& thrower, int frames = 90) {
        return StepUntil([&] { return thrower.WeaponCycle().pulling; }, frames);
    }
};

// Each counted hit goes towards "FEVERUPDATE": with the default of 5, the sixth of one flight
// raises it; the game's knife, tuned to 0, raises it at every hit.
TEST_F(WeaponHitTest, ThePlayersWeaponThroughSixEnemiesScoresSixTimesAndCountsTowardsTheFever) {
    const struct {
        const char* what;
        int feverUpdHitNum;
        int updates;
        // Points before the first update.
        int pointsBefore;
    } rows[] = {
        {"the default", 5, 1, 6},
        {"the game's knife", Knife().GetComponent<WeaponTrigger>()->FeverUpdHitNum, 6, 1},
    };
    ASSERT_EQ(rows[1].feverUpdHitNum, 0) << "the game's knife as shipped";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        events.Clear();
        Knife().GetComponent<WeaponTrigger>()->FeverUpdHitNum = row.feverUpdHitNum;
        ThrowController& player = AddPlayer();
        std::vector<Entity*> enemies;
        for (int i = 0; i < 6; ++i) {
            enemies.push_back(&AddVolume("Enemy", {0.45f, 0.0f, 3.0f + static_cast<float>(i)}, Wall));
        }
        StepFrames(1);
        Unlock();
        Entity* launched = ThrowFull(player);
        ASSERT_NE(launched, nullptr);
        StepSeconds(1.0);
        EXPECT_EQ(events.Count("PointUser"), 6) << "one hit per enemy, though both colliders touch each";
        EXPECT_EQ(events.Count("FEVERUPDATE"), row.updates);
        int pointsBefore = 0;
        for (const auto& raised : events.GameEvents()) {
            if (raised.EventName == "FEVERUPDATE") {
                break;
            }
            pointsBefore += raised.EventName == "PointUser" ? 1 : 0;
        }
        EXPECT_EQ(pointsBefore, row.pointsBefore);
        EXPECT_EQ(launched->GetComponent<WeaponTrigger>()->numOfHits, 0);
        EXPECT_FALSE(player.WeaponCycle().pulling);
        world.Destroy(player.GetEntity());
        world.Destroy(*launched);
        for (Entity* enemy : enemies) {
            world.Destroy(*enemy);
        }
        StepFrames(1);
    }
}

// Only a weapon in flight hits: once it has stuck, a shield, a body part or an enemy coming down
// onto it (a knocked-over enemy falling apart) neither scores nor makes its thrower pull.
TEST_F(WeaponHitTest, AStuckWeaponJudgesNothingThatTouchesItAfterwards) {
    ThrowController& player = AddPlayer();
    AddVolume("Ground", {0.0f, -0.5f, 10.0f}, {10.0f, 1.0f, 30.0f}, /*solid=*/true);
    StepFrames(1);
    Unlock();
    HoldAndRelease(5);
    Entity* launched = StepUntilLaunch(player);
    ASSERT_NE(launched, nullptr);
    auto& flight = *launched->GetComponent<WeaponScript>();
    ASSERT_TRUE(StepUntil([&] { return flight.stopIt; }, 3 * 60)) << "the short throw never stuck";
    ASSERT_TRUE(StepUntilHeld(player));
    for (const char* tag : {"Shield", "RagDoll", "Obstacle", "INCASTLE", "Enemy"}) {
        SCOPED_TRACE(tag);
        events.Clear();
        Entity& onTop = AddVolume(tag, launched->GetTransform().GetPosition(), {1.0f, 1.0f, 1.0f}, true);
        StepFrames(5);
        EXPECT_FALSE(player.WeaponCycle().pulling);
        EXPECT_EQ(events.Count("PointUser"), 0);
        EXPECT_TRUE(ModelShown(player.weapon.Get()->GetEntity())) << "the knife in the hand stays shown";
        world.Destroy(onTop);
        StepFrames(1);
    }
}

// After a catch the aim is put back down the thrower's own lane, wherever that lane is.
TEST_F(WeaponHitTest, ACatchPointsTheAimDownTheThrowersOwnLane) {
    for (const float lane : {0.0f, -4.0f, 6.0f}) {
        SCOPED_TRACE(lane);
        ThrowController& thrower =
            AddThrower(lane == 0.0f ? "Player" : "Opponent", {lane, 0.0f, 0.0f}, lane != 0.0f);
        StepFrames(1);
        for (platform::Transform* point : {thrower.targetPoint.Get(), thrower.curvePoint.Get()}) {
            const glm::vec3 at = point->GetPosition();
            point->SetPosition({at.x + 2.0f, at.y, at.z});
        }
        thrower.WeaponStartPull(false);
        ASSERT_TRUE(StepUntilHeld(thrower));
        EXPECT_FLOAT_EQ(thrower.targetPoint.Get()->GetPosition().x, lane);
        EXPECT_FLOAT_EQ(thrower.curvePoint.Get()->GetPosition().x, lane);
        world.Destroy(thrower.GetEntity());
        StepFrames(1);
    }
}

TEST_F(WeaponHitTest, AnOpponentsWeaponAddsOneForAnEnemyAndThreeForABombAndRaisesNothing) {
    for (platform::Ref<Entity>* weapon : {&knifeTemplate, &feverKnifeTemplate}) {
        auto* flight = weapon->Get()->GetComponent<WeaponScript>();
        flight->minVelocity = 50.0f;
        flight->maxVelocity = 50.0f;
    }
    ThrowController& opponent = AddThrower("Opponent", {-4.0f, 0.0f, 0.0f}, true);
    AddVolume("Enemy", {-3.55f, 0.0f, 4.0f}, Wall);
    AddVolume("Bomb", {-3.55f, 0.0f, 7.0f}, Wall);
    StepFrames(1);
    Unlock();
    ASSERT_NE(StepUntilLaunch(opponent, 5 * 60), nullptr);
    StepSeconds(1.0);
    EXPECT_EQ(opponent.WeaponCycle().hitScoreAI, 4);
    EXPECT_EQ(events.Count("PointUser"), 0);
    EXPECT_EQ(events.Count("FEVERUPDATE"), 0);
    EXPECT_EQ(opponent.uiHitCnter.Get()->text, "4") << "the counter has counted up";
}

TEST_F(WeaponHitTest, IncreaseAIScoreCountsTheDisplayUpOverHalfASecond) {
    ThrowController& opponent = AddThrower("Opponent", {-4.0f, 0.0f, 0.0f}, true);
    StepFrames(1);
    opponent.IncreaseAIScore(4);
    StepSeconds(0.5);
    ASSERT_EQ(opponent.uiHitCnter.Get()->text, "4");
    opponent.IncreaseAIScore(3);
    StepFrames(29);
    EXPECT_NE(opponent.uiHitCnter.Get()->text, "7");
    StepFrames(1);
    EXPECT_EQ(opponent.uiHitCnter.Get()->text, "7");
}

// The thrower's own sounds for what its weapon meets: the thud of an enemy's hit box, the
// clang of a shield, the bite of a solid stick; other volumes are silent.
TEST_F(WeaponHitTest, TheThrowersSoundFollowsWhatItsWeaponMeets) {
    const struct {
        const char* tag;
        bool solid;
        int hit;
        int deflect;
        int stick;
    } cases[] = {
        {"Enemy", false, 1, 0, 0},
        {"Shield", false, 0, 1, 0},
        {"Obstacle", false, 0, 0, 0},
        {"Untagged", true, 0, 0, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.tag);
        ThrowController& player = AddPlayer();
        Entity& volume = AddVolume(row.tag, {0.45f, 0.0f, 6.0f}, Wall, row.solid);
        StepFrames(1);
        Unlock();
        Entity* launched = ThrowFull(player);
        ASSERT_NE(launched, nullptr);
        StepSeconds(0.5);
        EXPECT_EQ(player.HitEnemyFB.Get()->GetPlayCount(), row.hit);
        EXPECT_EQ(player.DeflectFB.Get()->GetPlayCount(), row.deflect);
        EXPECT_EQ(player.StickFB.Get()->GetPlayCount(), row.stick);
        world.Destroy(player.GetEntity());
        world.Destroy(*launched);
        world.Destroy(volume);
        StepFrames(1);
    }
}

TEST_F(WeaponHitTest, EachTagStartsItsKindOfPullOrNone) {
    struct Case {
        const char* tag;
        bool pulls;
        bool hidden;
        bool castleCam;
        // The hit spark plays where the knife met the volume.
        bool spark;
    };
    const Case cases[] = {
        {"Shield", true, true, false, true},        {"Obstacle", true, false, false, true},
        {"INCASTLE", true, true, false, false},     {"Ground", false, false, false, true},
        {"LevelBounds", false, false, true, false}, {"Player", false, false, false, false},
        {"Untagged", false, false, false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.tag);
        events.Clear();
        ThrowController& player = AddPlayer();
        Entity& volume = AddVolume(row.tag, {0.45f, 0.0f, 6.0f}, Wall);
        StepFrames(1);
        Unlock();
        Entity* launched = ThrowFull(player);
        ASSERT_NE(launched, nullptr);
        // Just past the volume, long before the knife comes down.
        ASSERT_TRUE(StepUntil([&] { return launched->GetTransform().GetPosition().z > 7.0f; }, 60));
        const auto& spark =
            *launched->GetTransform().Find("HitSpark")->GetEntity().GetComponent<platform::ParticleSystem>();
        EXPECT_EQ(spark.GetPlayCount(), row.spark ? 1 : 0);
        EXPECT_EQ(player.WeaponCycle().pulling, row.pulls);
        EXPECT_EQ(StepUntilPull(player), row.pulls);
        if (row.pulls) {
            // Past the re-arm: the weapon frozen is the new one in the hand.
            Entity& held = player.weapon.Get()->GetEntity();
            EXPECT_NE(&held, launched);
            EXPECT_EQ(ModelShown(held), !row.hidden);
            EXPECT_TRUE(held.GetComponent<RigidBody>()->IsKinematic());
            EXPECT_FALSE(held.GetComponent<RigidBody>()->GetDetectCollisions());
            EXPECT_TRUE(player.GetAnimator()->GetBool(player.PullAnim));
            EXPECT_TRUE(StepUntilHeld(player)) << "the pull clip ends in a catch";
            EXPECT_FALSE(player.GetAnimator()->GetBool(player.PullAnim));
            EXPECT_EQ(&player.weapon.Get()->GetEntity(), &held);
            EXPECT_TRUE(ModelShown(held));
        }
        EXPECT_EQ(launched->GetComponent<WeaponTrigger>()->hasHittedShield, std::string(row.tag) == "Shield");

        EXPECT_EQ(events.Count("CASTLECAM"), row.castleCam ? 1 : 0);
        world.Destroy(player.GetEntity());
        world.Destroy(*launched);
        world.Destroy(volume);
        StepFrames(1);
    }
}

TEST_F(WeaponHitTest, APullWithinTheRearmFreezesTheLaunchedWeaponInTheAirAndTheCatchShowsTheNewOne) {
    ThrowController& player = AddPlayer();
    AddVolume("Shield", {0.45f, 0.0f, 2.0f}, Wall);
    StepFrames(1);
    Unlock();
    Entity* launched = ThrowFull(player);
    ASSERT_NE(launched, nullptr);
    const std::int64_t launchFrame = Frame();
    ASSERT_TRUE(StepUntilPull(player, 11));
    EXPECT_LT(Frame() - launchFrame, 12);
    EXPECT_EQ(&player.weapon.Get()->GetEntity(), launched) << "the launched one is still referenced";
    EXPECT_FALSE(ModelShown(*launched));
    const glm::vec3 frozenAt = launched->GetTransform().GetPosition();
    EXPECT_GT(frozenAt.y, 1.0f) << "in the air";
    StepFrames(3);
    EXPECT_TRUE(launched->GetComponent<RigidBody>()->IsSleeping()) << "frozen, it sleeps";

    ASSERT_TRUE(StepUntilHeld(player));
    Entity& held = player.weapon.Get()->GetEntity();
    EXPECT_NE(&held, launched);
    EXPECT_TRUE(ModelShown(held));
    EXPECT_EQ(launched->GetTransform().GetPosition(), frozenAt);
    EXPECT_FALSE(ModelShown(*launched)) << "it hangs there hidden";
    StepSeconds(1.0);
    EXPECT_EQ(launched->GetTransform().GetPosition(), frozenAt);
}

// Whatever pull froze it, a launched weapon whose catch goes to the next one is not left hanging
// in view: an obstacle's pull shows the model while it waits, but the re-arm puts it away.
TEST_F(WeaponHitTest, AWeaponFrozenByAPullWithinTheRearmIsPutAwayWhenTheNextOneArrives) {
    for (const std::string tag : {"Shield", "Obstacle"}) {
        SCOPED_TRACE(tag);
        ThrowController& player = AddPlayer();
        Entity& volume = AddVolume(tag, {0.45f, 0.0f, 2.0f}, Wall);
        StepFrames(1);
        Unlock();
        Entity* launched = ThrowFull(player);
        ASSERT_NE(launched, nullptr);
        ASSERT_TRUE(StepUntilPull(player, 11));
        ASSERT_TRUE(StepUntilHeld(player));
        ASSERT_NE(&player.weapon.Get()->GetEntity(), launched);
        const auto& flight = *launched->GetComponent<WeaponScript>();
        EXPECT_FALSE(ModelShown(*launched));
        EXPECT_FALSE(flight.trail.Get()->IsActiveSelf());
        EXPECT_FALSE(flight.InFlight());
        StepSeconds(1.0);
        EXPECT_FALSE(ModelShown(*launched)) << "nothing shows it again";
        world.Destroy(player.GetEntity());
        world.Destroy(*launched);
        world.Destroy(volume);
        StepFrames(1);
    }
}

// The game's enemy standing in the player's lane, where a 10-frame hold (power 20) comes down
// through its trunk.
class RagdollHitTest : public WeaponHitTest {
protected:
    static constexpr int TrunkHold = 10;

    Entity& AddEnemy() {
        Entity& section = world.CreateEntity("Section");
        section.GetTransform().SetPosition({0.45f, 0.0f, 5.0f});
        return world.Instantiate(*library.LoadTemplate("templates/Enemy.json").root.Get(),
                                 &section.GetTransform());
    }
};

TEST_F(RagdollHitTest, ARagdollPartStruckKnocksItsEnemyOverAndStartsAHiddenPull) {
    ThrowController& player = AddPlayer();
    Entity& enemy = AddEnemy();
    auto& ragdoll = *enemy.GetComponent<targets::RagdollScript>();
    StepFrames(1);
    Unlock();
    HoldAndRelease(TrunkHold);
    Entity* launched = StepUntilLaunch(player);
    ASSERT_NE(launched, nullptr);
    ASSERT_TRUE(StepUntil([&] { return ragdoll.GotAimed; }, 90)) << "the knife missed the enemy";
    EXPECT_EQ(ragdoll.shooter.Get(), &launched->GetTransform());
    EXPECT_EQ(enemy.GetTransform().GetParent(), nullptr) << "off its section";
    EXPECT_FALSE(ragdoll.anim.Get()->IsEnabled());
    EXPECT_TRUE(player.WeaponCycle().pulling);
    EXPECT_EQ(events.Count("PointUser"), 1)
        << "the enemy's hit box scores once; its parts only knock it over";
    StepSeconds(3.0);
    EXPECT_EQ(world.Find("Enemy(Clone)"), nullptr);
}

// While the fever is ready the ragdoll's parts knock the enemy over and start no pull. The game's
// enemy carries a recall box as well (tagged "Obstacle"), which always pulls: a hit that fills
// the gauge is followed by the catch that sets up the fever weapon, and the fever weapon's own
// hit on an enemy ends the fever.
TEST_F(RagdollHitTest, WhileTheFeverIsReadyTheRagdollStartsNoPullButTheEnemysRecallBoxDoes) {
    for (const bool recallBox : {false, true}) {
        SCOPED_TRACE(recallBox ? "the game's enemy" : "its ragdoll alone");
        ThrowController& player = AddPlayer();
        Entity& enemy = AddEnemy();
        enemy.GetTransform().Find("RecallBox")->GetEntity().SetActive(recallBox);
        auto& ragdoll = *enemy.GetComponent<targets::RagdollScript>();
        StepFrames(1);
        Unlock();
        player.MakeFeverReady();
        HoldAndRelease(TrunkHold);
        Entity* launched = StepUntilLaunch(player);
        ASSERT_NE(launched, nullptr);
        ASSERT_TRUE(StepUntil([&] { return ragdoll.GotAimed; }, 90));
        StepFrames(5);
        EXPECT_EQ(player.WeaponCycle().pulling, recallBox);
        if (recallBox) {
            EXPECT_TRUE(ModelShown(player.weapon.Get()->GetEntity()))
                << "an obstacle's pull shows the weapon";
        }
        world.Destroy(player.GetEntity());
        world.Destroy(*launched);
        world.Destroy(enemy.GetTransform().GetRoot().GetEntity());
        StepFrames(1);
    }
}

TEST_F(RagdollHitTest, APartWithNoEnemyAboveItSaysSoAndStartsNoPull) {
    ThrowController& player = AddPlayer();
    AddVolume("RagDoll", {0.45f, 0.0f, 6.0f}, Wall);
    StepFrames(1);
    Unlock();
    ASSERT_NE(ThrowFull(player), nullptr);
    StepSeconds(1.0);
    EXPECT_EQ(log.CountExactly("NO RAGDOLL"), 1);
    EXPECT_FALSE(player.WeaponCycle().pulling);
}

class FeverTest : public WeaponHitTest {
protected:
    FeverTest() {
        Entity& gaugeEntity = world.CreateEntity("FeverGauge");
        gaugeEntity.SetActive(false);
        gaugeEntity.AddComponent<platform::Image>();
        gauge = &gaugeEntity.AddComponent<platform::RadialProgressBar>();
        gaugeEntity.SetActive(true);
    }

    ThrowController& AddFeverPlayer() {
        return AddPlayer(
            [this](Entity& thrower) { thrower.GetComponent<ThrowController>()->m_RadialPrg = gauge; });
    }

    // A pull that always ends in a catch, then the catch.
    void PullAndCatch(ThrowController& player) {
        player.WeaponStartPull(false);
        ASSERT_TRUE(StepUntilHeld(player));
    }

    // Weapons under the hand, shown or not: one, whatever the catch set up.
    [[nodiscard]] static int WeaponsInHand(const ThrowController& player) {
        return static_cast<int>(
            player.hand.Get()->GetEntity().GetComponentsInChildren<WeaponScript>(true).size());
    }

    [[nodiscard]] static bool IsFeverKnife(const ThrowController& player) {
        return player.weapon.Get()->GetEntity().GetName() == "FeverKnife(Clone)";
    }

    platform::RadialProgressBar* gauge = nullptr;
};

TEST_F(FeverTest, FiveUpdatesArmTheFeverWhichTheNextCatchSetsUpAndItsLaunchSpends) {
    ThrowController& player = AddFeverPlayer();
    AddVolume("Shield", {0.45f, 0.0f, 8.0f}, Wall);
    StepFrames(1);
    Unlock();
    for (int i = 1; i <= 4; ++i) {
        RaiseEvent("FEVERUPDATE");
        EXPECT_EQ(player.WeaponCycle().feverProgress, i);
        EXPECT_FLOAT_EQ(gauge->GetFill(), static_cast<float>(i) / 5.0f);
    }
    EXPECT_FALSE(player.WeaponCycle().feverWeaponIsready);
    RaiseEvent("FEVERUPDATE");
    EXPECT_TRUE(player.WeaponCycle().feverWeaponIsready);
    EXPECT_EQ(player.WeaponCycle().feverProgress, 0);
    EXPECT_FLOAT_EQ(gauge->GetFill(), 1.0f) << "it shows full until the fever is spent";

    PullAndCatch(player);
    EXPECT_TRUE(IsFeverKnife(player));
    StepFrames(1);
    EXPECT_EQ(WeaponsInHand(player), 1) << "the knife caught makes way for the fever knife";
    EXPECT_TRUE(player.GetAnimator()->GetBool(player.FeverAnim) ||
                player.GetAnimator()->GetCurrentStateName() == "Fever");

    // The fever knife goes through the shield: no pull while the fever is ready.
    StepUntil([&] { return player.GetAnimator()->GetCurrentStateName() == "Idle"; }, 60);
    Entity* fever = ThrowFull(player);
    ASSERT_NE(fever, nullptr);
    EXPECT_EQ(fever->GetName(), "FeverKnife(Clone)");
    EXPECT_TRUE(player.WeaponCycle().feverWeaponUsed);
    EXPECT_FLOAT_EQ(gauge->GetFill(), 0.0f);
    StepSeconds(1.0);
    EXPECT_TRUE(fever->GetComponent<WeaponTrigger>()->hasHittedShield);
    EXPECT_FALSE(player.WeaponCycle().pulling);

    PullAndCatch(player);
    EXPECT_FALSE(player.WeaponCycle().feverWeaponIsready);
    EXPECT_FALSE(player.WeaponCycle().feverWeaponUsed);
    EXPECT_EQ(player.weapon.Get()->GetEntity().GetName(), "Knife(Clone)");
    StepFrames(1);
    EXPECT_EQ(WeaponsInHand(player), 1);
}

TEST_F(FeverTest, ALaunchBeforeAnyCatchSpendsTheFeverWithTheNormalWeapon) {
    ThrowController& player = AddFeverPlayer();
    StepFrames(1);
    Unlock();
    for (int i = 0; i < 5; ++i) {
        RaiseEvent("FEVERUPDATE");
    }
    Entity* launched = ThrowFull(player);
    ASSERT_NE(launched, nullptr);
    EXPECT_EQ(launched->GetName(), "Knife(Clone)");
    EXPECT_TRUE(player.WeaponCycle().feverWeaponUsed);
    StepSeconds(0.5);
    PullAndCatch(player);
    EXPECT_FALSE(player.WeaponCycle().feverWeaponIsready);
    EXPECT_EQ(player.weapon.Get()->GetEntity().GetName(), "Knife(Clone)");
}

TEST_F(FeverTest, OpponentsAndAPlayerWithoutAGaugeNeverArmTheFever) {
    ThrowController& opponent = AddThrower("Opponent", {-4.0f, 0.0f, 0.0f}, true, [this](Entity& thrower) {
        thrower.GetComponent<ThrowController>()->m_RadialPrg = gauge;
    });
    ThrowController& player = AddThrower("Player", {4.0f, 0.0f, 0.0f}, false);
    StepFrames(1);
    for (int i = 0; i < 6; ++i) {
        RaiseEvent("FEVERUPDATE");
    }
    EXPECT_EQ(opponent.WeaponCycle().feverProgress, 0);
    EXPECT_FALSE(opponent.WeaponCycle().feverWeaponIsready);
    EXPECT_EQ(player.WeaponCycle().feverProgress, 0);
    EXPECT_FALSE(player.WeaponCycle().feverWeaponIsready);
}

} // namespace
} // namespace sky::throwing
