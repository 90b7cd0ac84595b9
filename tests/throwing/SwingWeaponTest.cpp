// The melee swing: the ballistic launch and its degenerate cases, the damage area made once and
// switched on after the delay for its duration, no second attack during one, every touched body
// batted while only the damage follows the layers and the ignore list, and the flat default
// shape that 3D bodies never meet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Entity.h"
#include "platform/kit/Character.h"
#include "platform/kit/Health.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "support/TestWorld.h"
#include "support/Tolerance.h"
#include "throwing/AddForceOnTouch.h"
#include "throwing/SwingWeapon.h"

namespace sky::throwing {
namespace {

using platform::Entity;

// The weapon's target mask holds this layer and not BALL_LAYER, so a body's layer decides whether
// the swing damages it.
constexpr int TARGET_LAYER = 8;
constexpr int BALL_LAYER = 9;

using sky::testing::Near;

// Calls BallisticVelocity directly, without a swing or any stepping. The area's own position is
// the start of the arc, so a test moves the area to change where a launch begins.
class Ballistics : public testing::TestWorld {
protected:
    Ballistics() { (void)platform::Physics(world); }
    AddForceOnTouch& area = world.CreateEntity("Area").AddComponent<AddForceOnTouch>();
};

TEST_F(Ballistics, ThirtyDegreesOverTwentyUnitsOfLevelGroundIsAboutFifteenUnitsASecond) {
    // On level ground the squared speed is g x distance / sin(2 x angle): 9.81 x 20 / 0.866 =
    // 226.5, so 15.05 units a second. Its vertical part is 15.05 x sin 30 = 7.53 and its
    // horizontal part 15.05 x cos 30 = 13.04.
    const glm::vec3 launch = area.BallisticVelocity({0.0f, 0.0f, 20.0f}, 30.0f);
    EXPECT_TRUE(Near(launch, {0.0f, 7.53f, 13.04f}, 0.01f));
    EXPECT_NEAR(glm::length(launch), 15.05f, 0.01f);
}

TEST_F(Ballistics, OnLevelGroundTheArcLandsOnTheDestination) {
    struct Row {
        glm::vec3 from;
        glm::vec3 to;
        float angle;
    };
    const Row rows[] = {{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 20.0f}, 30.0f},
                        {{1.0f, 2.0f, 3.0f}, {-11.0f, 2.0f, 8.0f}, 45.0f},
                        {{0.0f, 1.0f, 0.0f}, {25.0f, 1.0f, 0.0f}, 15.0f}};
    // Gravity is read from the physics world so that the check follows its setting.
    const float g = glm::length(platform::Physics(world).GetGravity());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angle);
        area.GetTransform().SetPosition(row.from);
        const glm::vec3 v = area.BallisticVelocity(row.to, row.angle);
        const float across = glm::length(glm::vec2(row.to.x - row.from.x, row.to.z - row.from.z));
        // Horizontal speed does not change in flight, so distance over speed gives the flight
        // time. In the first row that is 20 / 13.04 = 1.53 s, in which the rise of 7.53 x 1.53 =
        // 11.5 is cancelled by the fall of 0.5 x 9.81 x 1.53 squared.
        const float flight = across / glm::length(glm::vec2(v.x, v.z));
        const glm::vec3 landing = row.from + v * flight + glm::vec3(0.0f, -0.5f * g * flight * flight, 0.0f);
        // The tolerance grows with the distance, as rounding in the velocity is multiplied by the
        // flight: 0.02 for 20 units, 0.013 for the 13 units of the second row.
        EXPECT_TRUE(Near(landing, row.to, 1e-3f * across));
        EXPECT_NEAR(glm::degrees(std::atan2(v.y, glm::length(glm::vec2(v.x, v.z)))), row.angle, 1e-3f);
    }
}

TEST_F(Ballistics, ImpossibleArcsGiveTheZeroVectorNeverNaN) {
    struct Row {
        const char* name;
        glm::vec3 to;
        float angle;
    };
    // With the target straight above or below there is no horizontal heading to launch along, and
    // at angle 0 the level-ground formula divides by sin 0.
    const Row rows[] = {{"straight above", {0.0f, 10.0f, 0.0f}, 30.0f},
                        {"straight below", {0.0f, -10.0f, 0.0f}, 30.0f},
                        {"a flat launch", {0.0f, 0.0f, 20.0f}, 0.0f},
                        {"too far below for the arc", {0.0f, -50.0f, 5.0f}, 30.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An exact comparison also rules out NaN, which compares unequal to everything.
        EXPECT_EQ(area.BallisticVelocity(row.to, row.angle), glm::vec3(0.0f));
    }
}

// Batter (Character) > Body > Arm > Bat (SwingWeapon, a Box area 2 units ahead of it): the
// batter's root is the fourth ancestor of the area and gives the launch direction (+z). Floating
// balls sit inside the area's reach.
class Swing : public testing::TestWorld {
protected:
    // The members below are initialised before this body runs, so batter already exists here,
    // while bat is set only now.
    Swing() {
        (void)platform::Physics(world);
        batter.AddComponent<platform::Character>();
        Entity& arm = batter.CreateChild("Body").CreateChild("Arm");
        bat = &arm.CreateChild("Bat");
    }

    // Adds and configures the weapon while the bat is inactive, then activates it and steps a
    // frame, so the damage area is made from finished settings. It adds a new component on each
    // call, so a test calls it once. At 60 frames a second the delay is 12 frames and the active
    // time 30.
    SwingWeapon& Weapon(MeleeDamageAreaShapes shape) {
        bat->SetActive(false);
        auto& weapon = bat->AddComponent<SwingWeapon>();
        weapon.DamageAreaShape = shape;
        weapon.AreaSize = {2.0f, 2.0f, 2.0f};
        weapon.AreaOffset = {0.0f, 0.0f, 2.0f};
        weapon.InitialDelay = 0.2f;
        weapon.ActiveDuration = 0.5f;
        weapon.TargetLayerMask = platform::LayerMask::Of(TARGET_LAYER);
        // Equal limits leave the random launch distance no room: it is 20 each time, which lets a
        // test compute the exact velocity it expects.
        weapon.MinZDist = 20.0f;
        weapon.MaxZDist = 20.0f;
        bat->SetActive(true);
        StepFrames(1);
        return weapon;
    }

    // Builds the ball inactive and activates it once its layer, position and components are set.
    // Without gravity it floats where it was put, so a velocity above zero tells a test that it
    // was batted.
    platform::RigidBody& Ball(const std::string& name, glm::vec3 position, int layer, bool health) {
        Entity& ball = world.CreateEntity(name);
        ball.SetActive(false);
        ball.SetLayer(layer);
        ball.GetTransform().SetPosition(position);
        ball.AddComponent<platform::SphereCollider>().SetRadius(0.25f);
        auto& body = ball.AddComponent<platform::RigidBody>();
        body.SetUseGravity(false);
        if (health) {
            auto& h = ball.AddComponent<platform::Health>();
            h.InitialHealth = 100;
            h.MaximumHealth = 100;
        }
        ball.SetActive(true);
        return body;
    }

    // False also when the weapon has no 3D collider, so a test that needs the area to exist must
    // check that separately.
    [[nodiscard]] bool AreaOn(const SwingWeapon& weapon) const {
        return weapon._damageAreaCollider && weapon._damageAreaCollider->IsEnabled();
    }

    Entity& batter = world.CreateEntity("Batter");
    Entity* bat = nullptr;
};

TEST_F(Swing, TheAreaIsMadeOnceOffAsATriggerChildOfTheWeaponWithTheWeaponsSettings) {
    SwingWeapon& weapon = Weapon(MeleeDamageAreaShapes::Sphere);
    ASSERT_TRUE(weapon._damageArea);
    EXPECT_EQ(weapon._damageArea->GetName(), "BatDamageArea");
    EXPECT_EQ(weapon._damageArea->GetParent(), bat);
    EXPECT_FALSE(AreaOn(weapon));
    EXPECT_TRUE(weapon._damageAreaCollider->IsTrigger());
    // With the Sphere shape the area's entity itself stands at AreaOffset, as all its ancestors
    // are at the origin. The Box tests count on the entity being at the bat's origin instead. That
    // matters for launches, which are measured from the entity: 20 units of range from one place,
    // 18 from the other.
    EXPECT_EQ(weapon._damageArea->GetTransform().GetPosition(), glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_FALSE(weapon._damageAreaCollider2D);
    const AddForceOnTouch& touch = *weapon._damageOnTouch;
    EXPECT_EQ(touch.MinDist, 20.0f);
    EXPECT_EQ(touch.MaxDist, 20.0f);
    // Not set by Weapon(), so this is the angle the area has without any setup; the launch test
    // relies on the same 30 degrees.
    EXPECT_EQ(touch.Angel, 30.0f);
    EXPECT_EQ(touch.Owner.Get(), &batter);
    EXPECT_TRUE(touch.IsIgnored(batter));

    weapon.Initialization();
    EXPECT_EQ(bat->GetChildCount(), 1u) << "initialising again makes no second area";
}

TEST_F(Swing, AUseSwitchesTheAreaOnAfterTheDelayForItsDurationAndASecondUseChangesNothing) {
    SwingWeapon& weapon = Weapon(MeleeDamageAreaShapes::Box);
    const std::int64_t used = Frame();
    ASSERT_TRUE(weapon.UseWeapon());
    EXPECT_TRUE(weapon._attackInProgress);
    // 0.2 s is 12 frames, so after 11 the area must still be off, and the next frame switches it
    // on.
    StepFrames(11);
    EXPECT_FALSE(AreaOn(weapon));
    StepFrames(1);
    EXPECT_TRUE(AreaOn(weapon)) << "0.2 s after the use";

    StepFrames(6);
    EXPECT_TRUE(weapon.UseWeapon()) << "the kit's use step still runs";
    // The area came on at used + 12 and must go off 30 frames later, at used + 42. This steps to
    // used + 41, the last frame on. The second use came at used + 18; an attack of its own would
    // have kept the area on until used + 60.
    StepFrames(static_cast<int>(used + 12 + 30 - 1 - Frame()));
    EXPECT_TRUE(AreaOn(weapon));
    StepFrames(1);
    EXPECT_FALSE(AreaOn(weapon)) << "off 0.5 s after it came on, not extended by the second use";
    EXPECT_FALSE(weapon._attackInProgress);
    StepFrames(30);
    EXPECT_FALSE(AreaOn(weapon)) << "and no second attack follows";
}

TEST_F(Swing, EveryTouchedBodyIsBattedTowardsTwentyAheadButOnlyTargetsTakeDamage) {
    SwingWeapon& weapon = Weapon(MeleeDamageAreaShapes::Box);
    // The three balls stand apart inside the same box and differ in one respect each: a target, a
    // body off the target layers, and a target on the ignore list. The launch must reach all
    // three, the damage only the first.
    platform::RigidBody& target = Ball("Target", {0.5f, 0.0f, 2.0f}, TARGET_LAYER, true);
    platform::RigidBody& ball = Ball("Ball", {-0.5f, 0.0f, 2.0f}, BALL_LAYER, true);
    platform::RigidBody& spared = Ball("Spared", {0.0f, 0.5f, 2.0f}, TARGET_LAYER, true);
    weapon._damageOnTouch->IgnoreGameObject(&spared.GetEntity());
    // Made kinematic to show that the hit clears the flag; a body left kinematic would not take up
    // the launch velocity.
    target.SetKinematic(true);

    ASSERT_TRUE(weapon.UseWeapon());
    // Stops at the first frame with any velocity, so the velocities below are compared before the
    // balls have travelled.
    ASSERT_TRUE(StepUntil([&] { return glm::length(ball.GetVelocity()) > 0.0f; }, 30));
    // The area sits at the bat's origin; the launch aims from there to 20 units ahead of the batter.
    const glm::vec3 expected = weapon._damageOnTouch->BallisticVelocity({0.0f, 0.0f, 20.0f}, 30.0f);
    EXPECT_TRUE(Near(expected, {0.0f, 7.53f, 13.04f}, 0.01f));
    EXPECT_TRUE(Near(ball.GetVelocity(), expected, 0.05f));
    EXPECT_TRUE(Near(spared.GetVelocity(), expected, 0.05f));
    EXPECT_FALSE(target.IsKinematic()) << "a kinematic body is set free to fly";
    EXPECT_TRUE(Near(target.GetVelocity(), expected, 0.05f));
    EXPECT_EQ(target.GetDrag(), 0.0f);

    // One hit of 10 from 100. The count is read right after the first launch, so it also shows
    // that a single touch is charged once.
    EXPECT_EQ(target.GetComponent<platform::Health>()->GetCurrentHealth(), 90);
    EXPECT_EQ(ball.GetComponent<platform::Health>()->GetCurrentHealth(), 100) << "not on a target layer";
    EXPECT_EQ(spared.GetComponent<platform::Health>()->GetCurrentHealth(), 100) << "on the ignore list";
}

TEST_F(Swing, TheWieldersOwnBodyInsideTheAreaIsNotBatted) {
    SwingWeapon& weapon = Weapon(MeleeDamageAreaShapes::Box);
    batter.GetTransform().SetPosition({0.0f, 0.0f, 1.5f});
    batter.AddComponent<platform::SphereCollider>();
    platform::RigidBody& own = batter.AddComponent<platform::RigidBody>();
    own.SetKinematic(true);
    // Moving the batter carries the bat and its area along, so the middle of the area is now at
    // 1.5 + 2 = 3.5, where this ball is placed.
    platform::RigidBody& ball = Ball("Ball", {0.0f, 0.0f, 3.5f}, BALL_LAYER, false);
    ASSERT_TRUE(weapon.UseWeapon());
    // 30 frames: the area comes on after 12 of them and is still on at the end, which leaves 18
    // frames for contact.
    StepSeconds(0.5);
    EXPECT_GT(glm::length(ball.GetVelocity()), 1.0f);
    EXPECT_TRUE(own.IsKinematic());
    EXPECT_EQ(own.GetVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(batter.GetTransform().GetPosition(), glm::vec3(0.0f, 0.0f, 1.5f));
}

TEST_F(Swing, ABodyStayingInsideTheAreaIsLaunchedAgainEveryStep) {
    SwingWeapon& weapon = Weapon(MeleeDamageAreaShapes::Box);
    weapon.MaxZDist = 30.0f;
    // The area took its distance from the weapon when it was made, so its own copy is set here as
    // well. A span of 20 to 30 makes successive draws differ, and that is how they are counted
    // below.
    weapon._damageOnTouch->MaxDist = 30.0f;
    platform::RigidBody& ball = Ball("Ball", {0.0f, 0.0f, 2.0f}, BALL_LAYER, false);
    // A frozen position keeps the ball inside the area although it is launched; a free one would
    // fly out after the first step.
    ball.SetConstraints(platform::RigidBodyConstraints::FreezePosition);
    ASSERT_TRUE(weapon.UseWeapon());
    ASSERT_TRUE(StepUntil([&] { return weapon._damageOnTouch->newPower > 0.0f; }, 30));
    float last = weapon._damageOnTouch->newPower;
    int draws = 0;
    // 12 frames are 0.2 s, or about ten physics steps of 0.02 s. A frame is shorter than a step,
    // so no frame holds two draws and sampling once a frame misses none. The bound of 8 leaves
    // room for how frames and steps line up.
    for (int frame = 0; frame < 12; ++frame) {
        StepFrames(1);
        if (weapon._damageOnTouch->newPower != last) {
            last = weapon._damageOnTouch->newPower;
            ++draws;
        }
    }
    EXPECT_GE(draws, 8) << "about one new distance per physics step";
}

TEST_F(Swing, TheFlatDefaultShapeNeverMeetsA3DBody) {
    SwingWeapon& weapon = Weapon(MeleeDamageAreaShapes::Rectangle);
    EXPECT_TRUE(weapon._damageAreaCollider2D);
    EXPECT_FALSE(weapon._damageAreaCollider);
    platform::RigidBody& ball = Ball("Ball", {0.0f, 0.0f, 2.0f}, BALL_LAYER, false);
    ASSERT_TRUE(weapon.UseWeapon());
    // 48 frames, longer than the 42 of delay and active time together, so the whole attack passes.
    StepSeconds(0.8);
    EXPECT_EQ(ball.GetVelocity(), glm::vec3(0.0f));
}

TEST_F(Swing, AnAttackCutShortByDeactivationLeavesTheWeaponReadyForTheNextUse) {
    SwingWeapon& weapon = Weapon(MeleeDamageAreaShapes::Box);
    ASSERT_TRUE(weapon.UseWeapon());
    // Three frames after the area came on, with 27 of its 30 frames still to go.
    StepFrames(15);
    ASSERT_TRUE(AreaOn(weapon));
    bat->SetActive(false);
    // Longer than the rest of the attack, so anything still pending would have come due while the
    // bat was inactive.
    StepFrames(60);
    bat->SetActive(true);
    // Checked right after activation, before any frame has run: the state must already be reset,
    // not cleaned up by a later update.
    EXPECT_FALSE(weapon._attackInProgress);
    EXPECT_FALSE(AreaOn(weapon));
    ASSERT_TRUE(weapon.UseWeapon());
    // The full delay applies again, which shows that the new attack starts from the beginning.
    StepFrames(12);
    EXPECT_TRUE(AreaOn(weapon));
}

} // namespace
} // namespace sky::throwing
