// A throw from press to stuck weapon: the launch at the launch height with the charged force in
// the weapon's axes, the flight facing its velocity, sticking at the first contact, the re-arm
// 0.2 s after the launch; charging and its cap; the restart lock; a press and a release in one
// frame; and the opponents' timed throws and weapon choice.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ThrowingRange.h"
#include "flow/WeaponMgr.h"
#include "platform/anim/Animator.h"
#include "platform/core/Maths.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/physics/RigidBody.h"

namespace sky::throwing {
namespace {

using platform::Entity;
using platform::RigidBody;
using platform::Transform;

// Adds two helpers to the shared throwing range: one places the target before a throw, the other
// works back from a velocity to the force that caused it. In these tests the templates are edited
// before a thrower is added, because its weapon is made from them, and Unlock comes before any
// press that should charge.
class ThrowTest : public ThrowingRange {
protected:
    // Puts the player's target point `ahead` units in front of its launch point.
    static std::function<void(Entity&)> TargetAhead(float ahead) {
        // `ahead` is captured by value because the returned function runs after this call has
        // ended. The distance matters to the force as well as the aim: the forward push is power x
        // distance.
        return [ahead](Entity& thrower) {
            auto& controller = *thrower.GetComponent<ThrowController>();
            const glm::vec3 start = controller.dotStartPoit.Get()->GetLocalPosition();
            controller.targetPoint.Get()->SetLocalPosition(start + glm::vec3(0.0f, 0.0f, ahead));
        };
    }

    // The force the first physics step gave `body`, read back from its velocity, in the axes
    // `axes` had at the launch.
    static glm::vec3 ForceInAxes(const RigidBody& body, glm::quat axes) {
        // One step from rest leaves velocity = (force / mass + gravity) x dt. Taking off gravity's
        // share, 9.81 x 0.02 = 0.196 downwards, and multiplying by mass / dt gives the force. This
        // holds only if the body was at rest and exactly one step of 0.02 s has run.
        const float dt = 0.02f;
        const glm::vec3 gravityPart{0.0f, -9.81f * dt, 0.0f};
        const glm::vec3 worldForce = (body.GetVelocity() - gravityPart) * body.GetMass() / dt;
        // The axes are passed in rather than read from the body, since the weapon turns to face
        // its velocity once it flies.
        return glm::inverse(axes) * worldForce;
    }
};

TEST_F(ThrowTest, TheLaunchPushesOnceWithTheChargedPowerInTheWeaponsAxesFromTheLaunchHeight) {
    struct Case {
        float maxVelocity;
        int holdFrames;
        glm::vec3 force;
    };
    // With a minimum of 1 the power climbs by 1 a frame (60 per second) until the cap, then
    // alternates between the cap and one above it; these holds release on the cap.
    const Case cases[] = {{1.0f, 2, {0.0f, 45.0f, 10.0f}}, {3.0f, 2, {0.0f, 135.0f, 30.0f}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.maxVelocity);
        // Edits the template, so it has to happen before AddPlayer makes the weapon from it.
        Knife().minVelocity = 1.0f;
        Knife().maxVelocity = row.maxVelocity;
        Knife().firingAngle = 45.0f;
        ThrowController& player = AddPlayer(TargetAhead(10.0f));
        StepFrames(1);
        Unlock();
        HoldAndRelease(row.holdFrames);

        Entity* launched = StepUntilLaunch(player);
        ASSERT_NE(launched, nullptr);
        const float launchHeight = player.dotStartPoit.Get()->GetPosition().y;
        EXPECT_FLOAT_EQ(launched->GetTransform().GetPosition().y, launchHeight);
        // Kept now, before the flight turns the weapon: the force was applied in these axes.
        const glm::quat axes = launched->GetTransform().GetRotation();
        // The forward vector (0, 0, 1) taken as degrees is a roll of one degree about z. It is
        // small but not negligible: it tilts an upward push of 45 sideways by about 0.79, far
        // beyond the 0.01 allowed below, so the force must be turned back into these axes.
        EXPECT_NEAR(glm::degrees(glm::angle(axes)), 1.0f, 1e-3f)
            << "the forward vector read as Euler degrees";
        EXPECT_FLOAT_EQ(launched->GetComponent<WeaponScript>()->minVelocity, 1.0f)
            << "the launch resets the power";

        auto& body = *launched->GetComponent<RigidBody>();
        // A frame is shorter than a physics step, so the first frame with a velocity follows
        // exactly one step, as ForceInAxes requires.
        ASSERT_TRUE(StepUntil([&] { return glm::length(body.GetVelocity()) > 0.0f; }, 3));
        const glm::vec3 force = ForceInAxes(body, axes);
        EXPECT_NEAR(force.x, row.force.x, 1e-2f);
        EXPECT_NEAR(force.y, row.force.y, 1e-2f);
        EXPECT_NEAR(force.z, row.force.z, 1e-2f);
        // The next row throws from the same spot.
        world.Destroy(player.GetEntity());
        // The launched weapon is destroyed separately because it no longer hangs under the player.
        world.Destroy(*launched);
        StepFrames(1);
    }
}

TEST_F(ThrowTest, AThrownWeaponFliesFacingItsVelocitySticksAtItsFirstContactAndIsReplacedAfterAFifth) {
    ThrowController& player = AddPlayer();
    StepFrames(1);
    Unlock();
    HoldAndRelease(30);
    Entity* launched = StepUntilLaunch(player);
    ASSERT_NE(launched, nullptr);
    // The re-arm is timed from here: 0.2 s is 12 frames, so the thrown weapon is still referenced
    // after 11 and replaced on the next.
    const std::int64_t launchFrame = Frame();
    auto& flight = *launched->GetComponent<WeaponScript>();
    EXPECT_TRUE(flight.activated);
    EXPECT_FALSE(player.WeaponCycle().hasWeapon);

    // The re-arm: the launched weapon stays referenced for 11 frames, then a new one is in hand.
    StepFrames(11);
    EXPECT_EQ(player.weapon.Get(), &launched->GetTransform());
    // The thrown weapon enters this list at the re-arm, not at the launch, so an empty list also
    // means that the re-arm has not happened yet.
    EXPECT_TRUE(player.WeaponCycle().allWeapons.empty());
    StepFrames(1);
    ASSERT_EQ(Frame(), launchFrame + 12);
    ASSERT_NE(player.weapon.Get(), nullptr);
    EXPECT_NE(player.weapon.Get(), &launched->GetTransform());
    EXPECT_TRUE(InHand(player, player.weapon.Get()->GetEntity()));
    EXPECT_TRUE(player.WeaponCycle().hasWeapon);
    ASSERT_EQ(player.WeaponCycle().allWeapons.size(), 1u);
    EXPECT_EQ(player.WeaponCycle().allWeapons[0].Get(), launched);

    // In flight it points along the velocity it had at the end of the last frame.
    StepFrames(3);
    ASSERT_FALSE(flight.stopIt);
    // Saved before the step, because the weapon turns towards the velocity stored at the end of
    // the previous frame, and the step stores a new one.
    const glm::vec3 heading = glm::normalize(flight.lastFrameVelocity);
    StepFrames(1);
    ASSERT_FALSE(flight.stopIt);
    // A dot product of 0.9999 allows about 0.8 degrees between the two directions.
    EXPECT_GT(glm::dot(launched->GetTransform().Forward(), heading), 0.9999f);
    EXPECT_TRUE(flight.trail.Get()->IsActiveSelf()) << "the trail shows in flight";

    ASSERT_TRUE(StepUntil([&] { return flight.stopIt; }, 600)) << "it never landed";
    EXPECT_EQ(events.Count("CHECKPOS"), 1);
    EXPECT_FALSE(flight.activated);
    auto& body = *launched->GetComponent<RigidBody>();
    // Kinematic and without gravity, the stuck weapon is out of the simulation and keeps its
    // place, which the 30 frames below confirm.
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FALSE(body.GetUseGravity());
    const glm::vec3 stuckAt = launched->GetTransform().GetPosition();
    EXPECT_LT(stuckAt.y, 0.5f) << "it stuck in the ground";
    EXPECT_GT(stuckAt.z, 1.0f) << "it flew forward";
    StepFrames(30);
    EXPECT_EQ(launched->GetTransform().GetPosition(), stuckAt);
    // Still one: the event belongs to the first contact, and resting in the ground raises no more.
    EXPECT_EQ(events.Count("CHECKPOS"), 1);
}

TEST_F(ThrowTest, AWeaponStuckInAnObstacleMovesOnWithIt) {
    ThrowController& player = AddPlayer();
    Entity& wall = AddVolume("Obstacle", {0.45f, 0.0f, 6.0f}, {3.0f, 20.0f, 0.5f}, true);
    StepFrames(1);
    Unlock();
    HoldAndRelease(45);
    Entity* launched = StepUntilLaunch(player);
    ASSERT_NE(launched, nullptr);
    auto& flight = *launched->GetComponent<WeaponScript>();
    ASSERT_TRUE(StepUntil([&] { return flight.stopIt; }, 90));
    // Sticking makes the weapon a child of what it hit, and this parenting is what carries it when
    // the wall moves.
    EXPECT_EQ(launched->GetTransform().GetParent(), &wall.GetTransform());
    EXPECT_NEAR(launched->GetTransform().GetPosition().z, 6.0f, 1.0f) << "stuck in the wall's face";
    EXPECT_EQ(events.Count("CHECKPOS"), 1);
    const glm::vec3 stuckAt = launched->GetTransform().GetPosition();
    // The wall is moved through its transform, so the weapon must follow through the hierarchy by
    // the same 3 units and not through physics.
    wall.GetTransform().SetPosition(wall.GetTransform().GetPosition() + glm::vec3(3.0f, 0.0f, 0.0f));
    StepFrames(2);
    const glm::vec3 carried = launched->GetTransform().GetPosition() - stuckAt;
    EXPECT_NEAR(glm::distance(carried, glm::vec3(3.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(ThrowTest, APullDuringTheWindUpWaitsForTheReleaseSoTheThrowStillLeaves) {
    ThrowController& player = AddPlayer();
    StepFrames(1);
    Unlock();
    HoldAndRelease(10);
    // Taken before the launch, because the player's weapon reference changes afterwards. It is
    // compared below to show that this very weapon was thrown.
    Entity& held = player.weapon.Get()->GetEntity();
    ASSERT_TRUE(StepUntil([&] { return player.GetAnimator()->GetCurrentStateName() == "Throw"; }, 15));
    // An earlier weapon's hit lands before the release moment of this throw.
    player.WeaponStartPull(true);
    // The pull arrives while the throw clip is playing. Acting on it at once would take the clip
    // away before its release moment, and the charged weapon would stay in the hand.
    Entity* launched = StepUntilLaunch(player, 30);
    ASSERT_EQ(launched, &held) << "the throw clip reached its release";
    EXPECT_FLOAT_EQ(launched->GetComponent<WeaponScript>()->minVelocity, Knife().minVelocity)
        << "the power was spent";
    // The pull was postponed, not dropped: it still has to bring a weapon back to the hand after
    // the launch.
    EXPECT_TRUE(StepUntilHeld(player)) << "and the pull still ends in a catch";
}

TEST_F(ThrowTest, ARearmWithNoTemplateLeavesTheHandEmptyRatherThanTakingUpTheThrownWeapon) {
    ThrowController& player = AddPlayer();
    StepFrames(1);
    Unlock();
    // Shrunk only after the first weapon is in the hand, so the first throw works and the re-arm
    // is what finds no template for the player.
    flow::WeaponMgr::Instance()->weaponTemplates.resize(1);
    HoldAndRelease(10);
    Entity* launched = StepUntilLaunch(player);
    ASSERT_NE(launched, nullptr);
    // One frame past the 12 of the re-arm.
    StepFrames(13);
    EXPECT_FALSE(player.WeaponCycle().hasWeapon);
    EXPECT_GE(log.Count(platform::LogLevel::Error), 1) << "the registry says what is missing";
    // A second press and release with an empty hand. If the thrown weapon were still taken as the
    // current one, this would pull it back or throw it again; it must stay unparented and out of
    // the list.
    HoldAndRelease(10);
    StepFrames(30);
    EXPECT_EQ(launched->GetTransform().GetParent(), nullptr);
    EXPECT_TRUE(player.WeaponCycle().allWeapons.empty());
    EXPECT_FALSE(player.WeaponCycle().hasWeapon);
}

TEST_F(ThrowTest, AWeaponTemplateThatHoldsAThrowerIsRefusedInsteadOfArmingThrowersWithoutEnd) {
    // The same template fills all three places, so whichever index a thrower uses leads to it.
    // Making it would create another thrower, which would arm itself from the same list, and so
    // on.
    flow::WeaponMgr::Instance()->weaponTemplates = {throwerTemplate, throwerTemplate, throwerTemplate};
    ThrowController& player = AddPlayer();
    StepFrames(2);
    EXPECT_EQ(player.weapon.Get(), nullptr);
    EXPECT_EQ(player.hand->GetChildCount(), 0U) << "nothing was made in the hand";
    EXPECT_GE(log.Count(platform::LogLevel::Error), 1) << "the refused template is named";
}

TEST_F(ThrowTest, AfterARestartTheFirstPressIsOnlyCountedAndTheSecondChargesAndFreesTheOpponents) {
    ThrowController& player = AddPlayer();
    ThrowController& opponent = AddThrower("Opponent", {-4.0f, 0.0f, 0.0f}, true);
    StepFrames(1);
    // The restart sets both flags on the player and the opponent, and only the player's presses
    // clear them.
    RaiseEvent("SectionStart", "RESTART");
    EXPECT_TRUE(player.WeaponCycle().notReady && player.WeaponCycle().isRestart &&
                opponent.WeaponCycle().notReady && opponent.WeaponCycle().isRestart);

    // Long enough for an unlocked opponent to have had time to throw, so a weapon still in its
    // hand points to the lock.
    StepSeconds(4.0);
    EXPECT_TRUE(InHand(opponent, opponent.weapon.Get()->GetEntity())) << "opponents wait for the player";
    EXPECT_TRUE(opponent.WeaponCycle().allWeapons.empty());

    // The uncharged power, read before the first press, is the baseline for both presses below.
    const float power = player.WeaponCycle().weaponScript.Get()->minVelocity;
    HoldAndRelease(5);
    StepFrames(1);
    // The first press only raises the counter. It starts no wind-up and adds no power, so its
    // release has nothing to throw.
    EXPECT_EQ(player.WeaponCycle().unlock, 1);
    EXPECT_FALSE(player.WeaponCycle().isDragging);
    EXPECT_TRUE(player.WeaponCycle().notReady);
    EXPECT_EQ(player.WeaponCycle().weaponScript.Get()->minVelocity, power);
    StepFrames(10);
    EXPECT_TRUE(InHand(player, player.weapon.Get()->GetEntity())) << "the release did not throw";
    EXPECT_EQ(player.GetAnimator()->GetCurrentStateName(), "Idle");

    input.PressAt(Frame() + 1);
    StepFrames(1);
    // The second press clears the flags of both throwers and begins charging, all within one
    // frame.
    EXPECT_EQ(player.WeaponCycle().unlock, 2);
    EXPECT_FALSE(player.WeaponCycle().notReady || player.WeaponCycle().isRestart ||
                 opponent.WeaponCycle().notReady || opponent.WeaponCycle().isRestart);
    EXPECT_TRUE(player.WeaponCycle().isDragging);
    EXPECT_GT(player.WeaponCycle().weaponScript.Get()->minVelocity, power)
        << "it charges in the frame of the second press";
    EXPECT_NE(StepUntilLaunch(opponent, 5 * 60), nullptr) << "the opponent throws again";
}

TEST_F(ThrowTest, APressAndAReleaseInOneFrameThrowAndTheNextWeaponChargesWithoutAPress) {
    ThrowController& player = AddPlayer();
    StepFrames(1);
    Unlock();
    // Press and release fall in the same frame. The release throws, yet the press still leaves
    // isDragging set, and nothing clears it afterwards.
    input.TapAt(Frame() + 1);
    Entity* first = StepUntilLaunch(player);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(player.WeaponCycle().isDragging) << "the press of that frame still winds up";

    // 13 frames cover the 12 of the re-arm with one to spare.
    ASSERT_TRUE(StepUntil([&] { return player.WeaponCycle().hasWeapon; }, 13));
    WeaponScript& next = *player.WeaponCycle().weaponScript.Get();
    // Makes sure the reference has moved on to the new weapon; otherwise the charge below would be
    // read from the one in flight.
    ASSERT_NE(&next, first->GetComponent<WeaponScript>());
    const float templatePower = Knife().minVelocity;
    StepFrames(1);
    // isDragging is still set from the tap, so the new weapon gains power in its first full frame
    // without a press.
    EXPECT_GT(next.minVelocity, templatePower) << "held since the tap: it charges";

    // A real press on top of the leftover hold must only continue it. The throw comes with the
    // release that follows.
    input.PressAt(Frame() + 1);
    StepFrames(1);
    EXPECT_TRUE(player.WeaponCycle().isDragging);
    EXPECT_TRUE(InHand(player, next.GetEntity())) << "a press never throws";
    input.ReleaseAt(Frame() + 1);
    Entity* second = StepUntilLaunch(player);
    EXPECT_EQ(second, &next.GetEntity());
}

TEST_F(ThrowTest, APressWithoutAWeaponWindsUpAndChargingStartsOnceTheNextWeaponIsInTheHand) {
    ThrowController& player = AddPlayer();
    StepFrames(1);
    Unlock();
    // This throw empties the hand, and the press below falls within the 12 frames before the
    // re-arm.
    HoldAndRelease(3);
    ASSERT_NE(StepUntilLaunch(player), nullptr);
    input.PressAt(Frame() + 1);
    StepFrames(1);
    EXPECT_FALSE(player.WeaponCycle().hasWeapon);
    EXPECT_TRUE(player.WeaponCycle().isDragging);
    ASSERT_TRUE(StepUntil([&] { return player.WeaponCycle().hasWeapon; }, 13));
    // Read in the frame the weapon arrives, so the next frame's gain can be measured: 60 a second
    // over 1/60 s is 1.
    const float start = player.WeaponCycle().weaponScript.Get()->minVelocity;
    StepFrames(1);
    EXPECT_FLOAT_EQ(player.WeaponCycle().weaponScript.Get()->minVelocity, start + 1.0f) << "60 per second";
}

TEST_F(ThrowTest, AtTheCapThePowerAlternatesAndOnlyAddingFramesAdvanceTheHoldingFeedback) {
    // With the minimum already at the cap, the first charging frame goes over it and the
    // alternation begins at once.
    Knife().minVelocity = 1.0f;
    Knife().maxVelocity = 1.0f;
    platform::FeedbackSet* holding = nullptr;
    platform::FeedbackSet* start = nullptr;
    // The feedback sets are attached in the setup callback so that the thrower has them before its
    // first frame.
    ThrowController& player = AddPlayer([&](Entity& thrower) {
        auto& controller = *thrower.GetComponent<ThrowController>();
        holding = &thrower.CreateChild("Holding").AddComponent<platform::FeedbackSet>();
        start = &thrower.CreateChild("Start").AddComponent<platform::FeedbackSet>();
        controller.FBHolding = holding;
        controller.ThrowStartFB = start;
    });
    StepFrames(1);
    Unlock();
    input.PressAt(Frame() + 1);
    std::vector<float> powers;
    for (int i = 0; i < 4; ++i) {
        StepFrames(1);
        powers.push_back(player.WeaponCycle().weaponScript.Get()->minVelocity);
    }
    // From 1 a frame adds 1 and reaches 2, above the cap; the next frame puts the power back to 1
    // and adds nothing. Every second frame is therefore an adding one.
    EXPECT_EQ(powers, (std::vector<float>{2.0f, 1.0f, 2.0f, 1.0f}));
    EXPECT_EQ(start->GetPlayCount(), 1);

    // 0.2 s of adding frames between plays: one frame in two at the cap.
    StepFrames(240);
    // 0.2 s is 12 adding frames, which take 24 frames at one in two. Where rounding leaves the sum
    // just short of 0.2, one more adding frame is needed, hence 26. Over 240 frames that makes at
    // least 8 plays.
    const auto plays = holding->GetHistory();
    ASSERT_GE(plays.size(), 8u);
    for (std::size_t i = 1; i < plays.size(); ++i) {
        const std::int64_t gap = plays[i].frame - plays[i - 1].frame;
        EXPECT_TRUE(gap == 24 || gap == 26) << gap;
    }
}

TEST_F(ThrowTest, OpponentsDrawTheirWeaponFromAllButTheRegistrysLastTemplate) {
    struct Case {
        int templates;
        std::vector<int> allowed;
    };
    // The last index is left out of the draw: two templates leave only 0, three leave 0 and 1.
    const Case cases[] = {{2, {0}}, {3, {0, 1}}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.templates);
        // The second row grows the list again, and the added place is filled with the knife
        // template.
        flow::WeaponMgr::Instance()->weaponTemplates.resize(static_cast<std::size_t>(row.templates),
                                                            knifeTemplate);
        std::vector<ThrowController*> opponents;
        // Twelve draws make it very unlikely that one of two allowed indices is missed by chance.
        for (int i = 0; i < 12; ++i) {
            opponents.push_back(&AddThrower("Opponent" + std::to_string(i),
                                            {4.0f * static_cast<float>(i + 1), 0.0f, 0.0f}, true));
        }
        StepFrames(1);
        std::set<int> drawn;
        for (ThrowController* opponent : opponents) {
            drawn.insert(opponent->WeaponCycle().weaponIdx);
            world.Destroy(opponent->GetEntity());
        }
        // Comparing whole sets checks both directions: nothing outside the allowed indices was
        // drawn, and each allowed one came up.
        EXPECT_EQ(drawn, std::set<int>(row.allowed.begin(), row.allowed.end()));
        StepFrames(1);
    }
    // The player does not draw: its index is a fixed constant.
    EXPECT_EQ(AddPlayer().WeaponCycle().weaponIdx, ThrowController::PlayerWeaponIdx);
}

TEST_F(ThrowTest, AnOpponentThrowsAtARandomTimeAndAPowerBetweenItsWeaponsLimits) {
    // Both templates get the same limits because the opponent may draw either, and they are set
    // before it is added and armed.
    Knife().minVelocity = 20.0f;
    Knife().maxVelocity = 40.0f;
    FeverKnife().minVelocity = 20.0f;
    FeverKnife().maxVelocity = 40.0f;
    ThrowController& opponent = AddThrower("Opponent", {-4.0f, 0.0f, 0.0f}, true);
    StepFrames(1);
    Unlock();
    const std::int64_t unlocked = Frame();
    Entity* launched = StepUntilLaunch(opponent, 5 * 60);
    ASSERT_NE(launched, nullptr);
    // 0.8 s at 60 frames a second is 48 frames, counted from the unlock and not from when the
    // opponent was added.
    EXPECT_GE(Frame() - unlocked, 48) << "at least 0.8 s of pause and wind-up";
    auto& body = *launched->GetComponent<RigidBody>();
    ASSERT_TRUE(StepUntil([&] { return glm::length(body.GetVelocity()) > 0.0f; }, 3));
    // Forward push = power x 16 (the target is 16 ahead), over one 0.02 s step of a 1 kg knife.
    const float power = body.GetVelocity().z / (16.0f * 0.02f);
    EXPECT_GE(power, 20.0f - 0.1f);
    EXPECT_LE(power, 40.0f + 0.1f);
}

} // namespace
} // namespace sky::throwing
