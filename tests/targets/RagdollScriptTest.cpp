// Enemies under real physics: lives and the "Hit" animation, death (animator off, off the section,
// pushed along the shot, gone 3 s later), hits on the dead, enemies that are no ragdoll, a missing
// parentRagdoll, the reset after the player's death, and how a struck collider finds its body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Action.h"
#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"
#include "targets/RagdollScript.h"

namespace sky::targets {
namespace {

using platform::Animator;
using platform::Entity;
using platform::Ref;
using platform::RigidBody;

// Idle until "Hit" (from anywhere, also from Hit itself), then half a second of Hit and back.
std::shared_ptr<platform::AnimatorController> EnemyController() {
    // Neither clip has tracks, so the animator never moves a body part and the speeds measured
    // below come from physics alone.
    auto controller = std::make_shared<platform::AnimatorController>();
    controller->name = "Enemy";
    controller->parameters.push_back({"Hit", platform::AnimatorParameterType::Trigger, false});
    platform::AnimatorState idle;
    idle.name = "Idle";
    idle.clip.length = 1.0f;
    idle.clip.loop = true;
    platform::AnimatorState hit;
    hit.name = "Hit";
    hit.clip.length = 0.5f;
    platform::AnimatorTransition back;
    back.to = "Idle";
    // With no condition, the way back is taken on exit time alone: a hit left to itself returns to
    // Idle after its half second.
    back.hasExitTime = true;
    hit.transitions.push_back(back);
    controller->states = {idle, hit};
    // The transition belongs to no single state, so a second hit can restart the animation while
    // the first still plays.
    platform::AnimatorTransition onHit;
    onHit.to = "Hit";
    onHit.conditions.push_back({"Hit", platform::AnimatorConditionMode::If});
    controller->anyStateTransitions.push_back(onHit);
    return controller;
}

// Kind tells which field of the argument counts, so it is set together with the value. The tests
// use this to call operations by name.
platform::ActionArgument BoolArgument(bool value) {
    platform::ActionArgument argument;
    argument.kind = platform::ArgumentKind::Bool;
    argument.boolValue = value;
    return argument;
}

// An enemy on a turned section, built inactive and woken by Wake(): Enemy (animator, script) >
// Hips (the ragdoll root, a body itself) > Trunk, Head, Arm and an inactive Spare. The parts stand
// apart so that they never touch, and nothing lies below them: only the hits move them sideways.
// The weapon is turned 30 degrees off +z, so its forward axis is no world axis.
class RagdollTest : public testing::TestWorld {
protected:
    RagdollTest() {
        // The member initialisers have built the whole enemy by now, but no frame has run. The
        // section is switched off before the script's fields are filled, and nothing starts until
        // a test activates it.
        section.SetActive(false);
        section.GetTransform().SetPosition({2.0f, 0.0f, 10.0f});
        section.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        // Under the section's quarter turn this local place is (3, 0, 10) in the world. Local and
        // world poses differ, so leaving the section without keeping the world pose would show.
        enemy.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        animator.controller = EnemyController();
        script.IsRagDoll = true;
        script.parentRagdoll = &hips.GetTransform();
        script.shooter = &weapon.GetTransform();
        // The one inactive part, there to show that start-up passes it over.
        spare.GetEntity().SetActive(false);
        weapon.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        weapon.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
    }

    // A body part: a box of `size` with a body of `mass` kilograms, placed in its parent's frame.
    static RigidBody& Part(Entity& parent, const std::string& name, glm::vec3 position, glm::vec3 size,
                           float mass) {
        Entity& part = parent.CreateChild(name);
        part.SetTag("RagDoll");
        part.GetTransform().SetLocalPosition(position);
        part.AddComponent<platform::BoxCollider>().SetSize(size);
        RigidBody& body = part.AddComponent<RigidBody>();
        // The mass sets how fast a hit sends the part off: an impulse of 50 gives 50 / mass units
        // per second.
        body.SetMass(mass);
        return body;
    }

    // Activates the section and runs one frame, so that every Start has run.
    void Wake() {
        // A test changes the script's fields before this call, so that start-up sees them.
        section.SetActive(true);
        world.Step();
    }

    [[nodiscard]] glm::vec3 ShotAxis() const { return weapon.GetTransform().Forward(); }
    // Velocity along the weapon's forward axis, units per second.
    [[nodiscard]] float AlongShot(const RigidBody& body) const {
        // The forward axis has length 1, so the dot product is the speed itself. A negative value
        // means motion back towards the weapon.
        return glm::dot(body.GetVelocity(), ShotAxis());
    }
    // Horizontal velocity across the shot (gravity acts on y alone), units per second.
    [[nodiscard]] float AcrossShot(const RigidBody& body) const {
        // Taking out the part along the shot leaves the sideways part and the fall; dropping y
        // then removes the fall, so a clean hit gives 0.
        const glm::vec3 across = body.GetVelocity() - ShotAxis() * AlongShot(body);
        return glm::length(glm::vec2(across.x, across.z));
    }

    // The four parts expected in the ragdoll, the hips included. Spare is left out on purpose.
    [[nodiscard]] std::vector<RigidBody*> Parts() const {
        return {&hipsBody, &trunkBody, &headBody, &armBody};
    }
    // True only if each part is in the given state. A false argument thus asks for all parts to be
    // free, which is not the opposite of asking for all to be held: with a mix, both answers are
    // false.
    [[nodiscard]] bool AllKinematic(bool kinematic) const {
        for (const RigidBody* body : Parts()) {
            if (body->IsKinematic() != kinematic) {
                return false;
            }
        }
        return true;
    }
    [[nodiscard]] bool Idle() const { return animator.GetCurrentStateName() == "Idle"; }

    // Frames until `frame` is the last one run.
    void StepToFrame(std::int64_t frame) { StepFrames(static_cast<int>(frame - Frame())); }

    platform::PhysicsWorld& physics = platform::Physics(world);
    // Members are initialised in the order they are declared, and each line below uses entities
    // made above it, so this order must be kept.
    Entity& section = world.CreateEntity("Section");
    Entity& enemy = section.CreateChild("Enemy");
    Animator& animator = enemy.AddComponent<Animator>();
    RagdollScript& script = enemy.AddComponent<RagdollScript>();
    RigidBody& hipsBody = Part(enemy, "Hips", {0.0f, 0.9f, 0.0f}, {0.3f, 0.2f, 0.2f}, 1.0f);
    Entity& hips = hipsBody.GetEntity();
    // Positions are relative to the hips. The trunk spans 0.2 to 0.6 in height, over the hips' top
    // at 0.1 and below the head's bottom at 0.7, which leaves gaps of 0.1.
    RigidBody& trunkBody = Part(hips, "Trunk", {0.0f, 0.4f, 0.0f}, {0.4f, 0.4f, 0.2f}, 2.0f);
    RigidBody& headBody = Part(hips, "Head", {0.0f, 0.85f, 0.0f}, {0.3f, 0.3f, 0.3f}, 0.5f);
    RigidBody& armBody = Part(hips, "Arm", {0.5f, 0.4f, 0.0f}, {0.1f, 0.5f, 0.1f}, 0.4f);
    RigidBody& spare = Part(hips, "Spare", {-0.5f, 0.4f, 0.0f}, {0.1f, 0.5f, 0.1f}, 0.4f);
    Entity& weapon = world.CreateEntity("Weapon");
};

TEST_F(RagdollTest, TheLastLifeGoesAtTheFirstHitAndTheEnemyFallsOffItsSectionAndIsGoneThreeSecondsLater) {
    Wake();
    // Start-up: the active bodies below the root, the root's own included, held by the animation.
    ASSERT_EQ(script.rbs.size(), 4u);
    for (RigidBody* body : Parts()) {
        // Together with the size check this rules out both a missing body and one collected twice.
        EXPECT_EQ(std::count(script.rbs.begin(), script.rbs.end(), body), 1) << body->GetName();
    }
    EXPECT_TRUE(AllKinematic(true));
    EXPECT_FALSE(spare.IsKinematic()) << "an inactive part is no part of the ragdoll";
    EXPECT_EQ(script.anim.Get(), &animator);
    EXPECT_EQ(script.myParent.Get(), &section.GetTransform());

    // The world pose before the hit; leaving the section must not change it.
    const glm::vec3 position = enemy.GetTransform().GetPosition();
    const glm::quat rotation = enemy.GetTransform().GetRotation();
    script.ShootMe(trunkBody.GetTransform());
    // The hit falls between two frames, so the 3 seconds are counted from the last frame that has
    // run.
    const std::int64_t hitFrame = Frame();
    EXPECT_TRUE(script.GotAimed);
    // Lives is not set in this test, so the single default life is used up here.
    EXPECT_EQ(script.Lives, 0);
    EXPECT_FALSE(animator.IsEnabled());
    EXPECT_EQ(enemy.GetParent(), nullptr);
    EXPECT_LT(glm::length(enemy.GetTransform().GetPosition() - position), 1e-5f) << "it stays where it stood";
    EXPECT_GT(std::abs(glm::dot(enemy.GetTransform().GetRotation(), rotation)), 1.0f - 1e-6f);
    EXPECT_EQ(script.pointRgb.Get(), &trunkBody);
    // The bodies are free at once, but the push only shows in their speed after a physics step.
    EXPECT_TRUE(AllKinematic(false));

    // Three frames are 0.05 s, enough for at least one physics step of 0.02 s to apply the push.
    StepFrames(3);
    EXPECT_NEAR(AlongShot(trunkBody), 50.0f / 2.0f, 1e-3f) << "an impulse of 50 on 2 kg";
    EXPECT_NEAR(AcrossShot(trunkBody), 0.0f, 1e-3f);
    EXPECT_LT(trunkBody.GetVelocity().y, 0.0f) << "and it falls";
    EXPECT_NEAR(AlongShot(headBody), 0.0f, 1e-4f) << "only the struck part is pushed";

    // The section moving on leaves the enemy behind.
    section.GetTransform().Translate({0.0f, 0.0f, 5.0f}, platform::Space::World);
    // A child of the section would have moved 5 units with it. The enemy's own entity has no body,
    // so it stays put even while its hips fall.
    StepFrames(1);
    EXPECT_LT(glm::length(enemy.GetTransform().GetPosition() - position), 1e-5f);

    // A Ref turns false when its entity is destroyed, while the plain reference would dangle.
    // After the removal only this may be asked about the enemy.
    const Ref<Entity> alive(enemy);
    // 3 s are 180 frames: alive after 179, gone after one more.
    StepToFrame(hitFrame + 179);
    EXPECT_TRUE(alive) << "still there in the last frame of the 3 seconds";
    StepFrames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(world.Find("Section"), &section) << "only the enemy goes";
}

TEST_F(RagdollTest, WithThreeLivesTwoHitsPlayHitAndPushWhileTheAnimatorStaysOnAndTheThirdKills) {
    script.Lives = 3;
    Wake();
    // A struck part and the lives that should be left after the hit.
    struct Hit {
        RigidBody& part;
        int livesLeft;
    };
    const Hit hits[] = {{trunkBody, 2}, {headBody, 1}};
    for (const Hit& hit : hits) {
        SCOPED_TRACE(hit.part.GetName());
        // The previous hit's animation lasts about 30 frames, so 60 is ample. Starting from Idle
        // makes sure that the Hit state seen below comes from this hit.
        ASSERT_TRUE(StepUntil([&] { return Idle(); }, 60));
        // The speed is compared with the one just before the hit, because the parts have been free
        // since the first hit and may already be moving.
        const float before = AlongShot(hit.part);
        script.ShootMe(hit.part.GetTransform());
        EXPECT_EQ(script.Lives, hit.livesLeft);
        EXPECT_FALSE(script.GotAimed);
        EXPECT_TRUE(animator.IsEnabled());
        EXPECT_EQ(enemy.GetParent(), &section);
        EXPECT_TRUE(AllKinematic(false));
        StepFrames(3);
        // 0.05 s into a clip of 0.5 s, so the animation is still playing.
        EXPECT_EQ(animator.GetCurrentStateName(), "Hit");
        // The same impulse gives the trunk 25 and the lighter head 100.
        EXPECT_NEAR(AlongShot(hit.part) - before, 50.0f / hit.part.GetMass(), 1e-3f);
    }

    // The third hit takes the last life, and the arm of 0.4 kg gets 125.
    script.ShootMe(armBody.GetTransform());
    EXPECT_EQ(script.Lives, 0);
    EXPECT_TRUE(script.GotAimed);
    EXPECT_FALSE(animator.IsEnabled());
    EXPECT_EQ(enemy.GetParent(), nullptr);
    StepFrames(3);
    EXPECT_NEAR(AlongShot(armBody), 50.0f / armBody.GetMass(), 1e-3f);
}

TEST_F(RagdollTest, AHitOnADeadEnemyPushesAgainAndKeepsItsRemovalTime) {
    Wake();
    script.ShootMe(trunkBody.GetTransform());
    const std::int64_t deathFrame = Frame();
    const Ref<Entity> alive(enemy);

    // Well inside the 3 seconds, so the enemy is dead but still there to be hit.
    StepSeconds(1.0);
    const float before = AlongShot(headBody);
    script.ShootMe(headBody.GetTransform());
    EXPECT_EQ(script.Lives, 0) << "no life is taken from the dead";
    EXPECT_TRUE(script.GotAimed);
    // The struck body is replaced at each hit, also after death.
    EXPECT_EQ(script.pointRgb.Get(), &headBody);
    StepFrames(3);
    EXPECT_NEAR(AlongShot(headBody) - before, 50.0f / headBody.GetMass(), 1e-3f);

    // Counted from the killing hit. A removal restarted by the second hit would come more than a
    // second later.
    StepToFrame(deathFrame + 179);
    EXPECT_TRUE(alive);
    StepFrames(1);
    EXPECT_FALSE(alive) << "3 seconds after the killing hit, not after the last one";
}

TEST_F(RagdollTest, AnEnemyThatIsNoRagdollOnlyTurnsPhysicalAndIsPushedAtEveryHit) {
    script.IsRagDoll = false;
    // Such an enemy's content holds its bodies; start-up leaves them as they are.
    for (RigidBody* body : Parts()) {
        body->SetKinematic(true);
    }
    Wake();
    EXPECT_TRUE(AllKinematic(true));
    const Ref<Entity> alive(enemy);

    // The trunk is struck twice, so the third hit adds another 25 to a part that is already
    // moving.
    for (RigidBody* part : {&trunkBody, &headBody, &trunkBody}) {
        SCOPED_TRACE(part->GetName());
        const float before = AlongShot(*part);
        script.ShootMe(part->GetTransform());
        EXPECT_TRUE(AllKinematic(false));
        StepFrames(3);
        EXPECT_NEAR(AlongShot(*part) - before, 50.0f / part->GetMass(), 1e-3f);
        EXPECT_TRUE(animator.IsEnabled());
        EXPECT_TRUE(Idle()) << "no \"Hit\"";
        // The default life stays untouched, so no number of hits kills this enemy.
        EXPECT_EQ(script.Lives, 1);
        EXPECT_FALSE(script.GotAimed);
        EXPECT_EQ(enemy.GetParent(), &section);
    }
    // Longer than the 3 seconds after which a dead enemy is removed, so a removal started by one
    // of the hits would have happened by now.
    StepSeconds(4.0);
    EXPECT_TRUE(alive);
    EXPECT_TRUE(animator.IsEnabled());
}

TEST_F(RagdollTest, WithoutAParentRagdollTheEnemyLogsOnceAndIgnoresHits) {
    script.parentRagdoll = nullptr;
    script.Lives = 2;
    Wake();
    EXPECT_EQ(log.CountExactly("Please set the parentRagdoll parameter"), 1);
    // Start-up stops before it collects anything, so the animator and the parent are not recorded
    // either.
    EXPECT_TRUE(script.rbs.empty());
    EXPECT_FALSE(script.anim);
    EXPECT_FALSE(script.myParent);
    EXPECT_TRUE(AllKinematic(false)) << "the bodies were never taken over";

    const Ref<Entity> alive(enemy);
    const float before = AlongShot(trunkBody);
    // Three hits against two lives: if they counted, the enemy would be dead.
    for (int i = 0; i < 3; ++i) {
        script.ShootMe(trunkBody.GetTransform());
    }
    // The method behind the hits is also called directly, to show that it too does nothing without
    // the set-up.
    script.Ragdoll(true, &trunkBody);
    StepFrames(3);
    EXPECT_EQ(script.Lives, 2);
    EXPECT_FALSE(script.GotAimed);
    EXPECT_FALSE(script.pointRgb);
    EXPECT_NEAR(AlongShot(trunkBody), before, 1e-5f);
    EXPECT_TRUE(animator.IsEnabled());
    EXPECT_EQ(enemy.GetParent(), &section);
    StepSeconds(4.0);
    EXPECT_TRUE(alive);
    EXPECT_EQ(log.CountExactly("Please set the parentRagdoll parameter"), 1);
}

TEST_F(RagdollTest, OnPlayerDiedBringsAHitEnemyBackToAnimatedWithOneLifeThreeSecondsLater) {
    script.Lives = 3;
    Wake();
    script.ShootMe(trunkBody.GetTransform());

    // With false the player is alive, so no reset may be waiting. The count of 0 also shows that a
    // hit that does not kill starts no routine.
    ASSERT_TRUE(platform::InvokeOperation(script, "OnPlayerDied", BoolArgument(false)));
    EXPECT_EQ(world.Routines().Count(), 0u);
    StepSeconds(4.0);
    EXPECT_EQ(script.Lives, 2);
    EXPECT_TRUE(AllKinematic(false));

    // The reset comes 180 frames after this call: nothing has changed after 179, everything one
    // frame later.
    ASSERT_TRUE(platform::InvokeOperation(script, "OnPlayerDied", BoolArgument(true)));
    StepFrames(179);
    EXPECT_EQ(script.Lives, 2);
    EXPECT_TRUE(AllKinematic(false));
    StepFrames(1);
    // The reset gives one life whatever was left: here 2 become 1, not the 3 the enemy began with.
    EXPECT_EQ(script.Lives, 1);
    EXPECT_FALSE(script.GotAimed);
    EXPECT_TRUE(AllKinematic(true));
    EXPECT_TRUE(animator.IsEnabled());

    // The one life it has now is its last.
    script.ShootMe(headBody.GetTransform());
    EXPECT_TRUE(script.GotAimed);
    EXPECT_FALSE(animator.IsEnabled());
}

TEST_F(RagdollTest, TheResetLeavesTheEnemyAsItIsOnceItsRecordedParentIsGone) {
    script.Lives = 3;
    Wake();
    Entity& elsewhere = world.CreateEntity("Elsewhere");
    // The enemy moves out first, because destroying the section would take its children with it.
    // The script still holds the section as its recorded parent.
    enemy.GetTransform().SetParent(&elsewhere.GetTransform());
    world.Destroy(section);
    script.ShootMe(trunkBody.GetTransform());
    script.OnPlayerDied(true);

    // Half a second past the reset's delay, so a reset that went ahead would show as one life and
    // held bodies.
    StepSeconds(3.5);
    EXPECT_FALSE(script.myParent);
    EXPECT_EQ(script.Lives, 2);
    EXPECT_TRUE(AllKinematic(false));
}

TEST_F(RagdollTest, AHitBeforeTheFirstFrameSetsTheEnemyUpFirstAndStartDoesNotUndoIt) {
    // Two lives, so that this hit does not kill and the set-up can be checked on a living enemy.
    script.Lives = 2;
    // Activated without a frame, unlike in Wake, so Start has not run when the hit arrives and the
    // hit has to do the set-up itself.
    section.SetActive(true);
    script.ShootMe(trunkBody.GetTransform());
    EXPECT_EQ(script.rbs.size(), 4u);
    EXPECT_EQ(script.Lives, 1);
    EXPECT_TRUE(AllKinematic(false));
    StepFrames(3);
    // A second set-up in Start would hold the bodies again and the push would be lost.
    EXPECT_TRUE(AllKinematic(false)) << "Start found the set-up done";
    EXPECT_NEAR(AlongShot(trunkBody), 50.0f / trunkBody.GetMass(), 1e-3f);
}

TEST_F(RagdollTest, AStruckColliderWithoutABodyOfItsOwnPushesTheBodyItBelongsTo) {
    // The hand has a collider but no body, and the nearest body above it is the arm's.
    Entity& hand = armBody.GetEntity().CreateChild("Hand");
    hand.SetTag("RagDoll");
    hand.GetTransform().SetLocalPosition({0.0f, -0.3f, 0.0f});
    hand.AddComponent<platform::BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    script.Lives = 3;
    Wake();

    script.ShootMe(hand.GetTransform());
    EXPECT_EQ(script.pointRgb.Get(), &armBody);
    StepFrames(3);
    // The arm gets the whole impulse, 50 / 0.4 = 125, as if it had been struck itself.
    EXPECT_NEAR(AlongShot(armBody), 50.0f / armBody.GetMass(), 1e-3f);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

TEST_F(RagdollTest, APartWithNoBodyAndAHitWithNoShooterAreReportedOnceAndTheHitsStillCount) {
    // Tagged like a part but outside the ragdoll, with no body anywhere above it.
    Entity& hat = enemy.CreateChild("Hat");
    hat.SetTag("RagDoll");
    script.Lives = 4;
    Wake();

    script.ShootMe(hat.GetTransform());
    script.ShootMe(hat.GetTransform());
    // Both hits cost a life, 4 to 2, although there was nothing to push.
    EXPECT_EQ(script.Lives, 2);
    EXPECT_FALSE(script.pointRgb);
    EXPECT_EQ(
        log.CountExactly("RAGDOLL: [Enemy] the struck part [Hat] has no rigid body; hits on it push nothing"),
        1);

    script.shooter = nullptr;
    // The two lives left go here, so the enemy dies even without a shooter to give the push a
    // direction.
    script.ShootMe(headBody.GetTransform());
    script.ShootMe(headBody.GetTransform());
    EXPECT_EQ(script.Lives, 0);
    EXPECT_TRUE(script.GotAimed);
    StepFrames(3);
    // Neither term can be negative, so a sum of 0 means no horizontal motion at all. The axis is
    // the fixture's weapon, which still exists although the script no longer points to it.
    EXPECT_NEAR(AcrossShot(headBody) + std::abs(AlongShot(headBody)), 0.0f, 1e-4f) << "nothing to push along";
    EXPECT_EQ(log.CountExactly("RAGDOLL: [Enemy] hit with no shooter set; the struck part is not pushed"), 1);
}

} // namespace
} // namespace sky::targets
