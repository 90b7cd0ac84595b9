// The game's enemy template as the game loads it (content/templates/Enemy.json through a
// ContentLibrary with every type registered): its controller's "Hit", its tagged body parts, an
// instance held up by its animation, killed by one shot, and one that reels with a life to spare.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Entity.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "support/TestWorld.h"
#include "targets/RagdollScript.h"
#include "targets/TargetsTypes.h"

namespace sky::targets {
namespace {

using platform::Animator;
using platform::AnimatorController;
using platform::Entity;
using platform::RigidBody;

// The state a "Hit" trigger leads to, from anywhere or from some state; empty when none does.
std::string HitStateOf(const AnimatorController& controller) {
    // True if one of the conditions names "Hit"; other conditions on the same transition are not
    // considered.
    auto waitsForHit = [](const platform::AnimatorTransition& transition) {
        return std::any_of(transition.conditions.begin(), transition.conditions.end(),
                           [](const platform::AnimatorCondition& c) { return c.parameter == "Hit"; });
    };
    // Transitions from any state are searched before those of single states, and the first match
    // in listed order wins.
    for (const platform::AnimatorTransition& transition : controller.anyStateTransitions) {
        if (waitsForHit(transition)) {
            return transition.to;
        }
    }
    for (const platform::AnimatorState& state : controller.states) {
        for (const platform::AnimatorTransition& transition : state.transitions) {
            if (waitsForHit(transition)) {
                return transition.to;
            }
        }
    }
    return "";
}

// Loads the real template from the content folder and places copies under a section at the origin.
// The weapon stands in as the shooter, whose facing gives the shot its direction.
class EnemyTemplate : public testing::TestWorld {
protected:
    EnemyTemplate() {
        // Both registrations come before a load, because the template names its component types
        // and they are looked up in the registry.
        platform::RegisterEngineTypes();
        RegisterTargetsTypes();
        // Faces the weapon along -z, level with the ground.
        weapon.GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    }

    // The result carries the template's root and the problems met while reading it. Tests check
    // the problems before using the root, and keep the result alive as long as they use the
    // original.
    [[nodiscard]] platform::TemplateLoad Load() { return library.LoadTemplate("templates/Enemy.json"); }

    // An instance standing on the section, its Start run.
    RagdollScript& Place(const Entity& original, int lives = 1) {
        Entity& enemy = world.Instantiate(original, &section.GetTransform());
        RagdollScript& script = *enemy.GetComponent<RagdollScript>();
        // Lives and shooter are set between instantiation and the step, so they are in place when
        // Start runs.
        script.Lives = lives;
        script.shooter = &weapon.GetTransform();
        world.Step();
        return script;
    }

    // Three parents up from this source file is the project's root, then "content". The path comes
    // from __FILE__, so the source tree must still be reachable there when the test runs.
    platform::ContentLibrary library{std::make_unique<platform::DirectoryContent>(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")};
    Entity& section = world.CreateEntity("Section");
    Entity& weapon = world.CreateEntity("Weapon");
};

TEST_F(EnemyTemplate, LoadsAsARagdollEnemyWithAHitTriggerAndTaggedSolidVisibleBodyParts) {
    const platform::TemplateLoad load = Load();
    ASSERT_TRUE(load.problems.Empty()) << load.problems.Text();
    const Entity& enemy = *load.root;
    EXPECT_NE(platform::TypeRegistry::Global().Find("FixAnimRot"), nullptr);

    const Animator* animator = enemy.GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller, nullptr);
    const AnimatorController& controller = *animator->controller;
    EXPECT_TRUE(controller.Problems().empty());
    const auto hit = std::find_if(controller.parameters.begin(), controller.parameters.end(),
                                  [](const platform::AnimatorParameter& p) { return p.name == "Hit"; });
    ASSERT_NE(hit, controller.parameters.end());
    EXPECT_EQ(hit->type, platform::AnimatorParameterType::Trigger);
    // An empty name would mean that the trigger exists but no transition uses it.
    EXPECT_FALSE(HitStateOf(controller).empty());

    const RagdollScript* script = enemy.GetComponent<RagdollScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_TRUE(script->IsRagDoll);
    EXPECT_EQ(script->Lives, 1);
    // The next test divides this force by the head's mass to get the expected speed.
    EXPECT_EQ(script->force, 50.0f);
    ASSERT_TRUE(script->parentRagdoll);
    // The link must point inside the template itself, or a copy could not be given its own
    // ragdoll.
    ASSERT_TRUE(script->parentRagdoll->IsChildOf(enemy.GetTransform()));

    // The layer's number is looked up by name in the content's own table, so the test holds if the
    // layers are renumbered.
    const std::optional<int> ragdollLayer = library.Layers().Find("RagDoll");
    ASSERT_TRUE(ragdollLayer.has_value());
    std::set<std::string> parts;
    float totalMass = 0.0f;
    for (const RigidBody* body :
         script->parentRagdoll->GetEntity().GetComponentsInChildren<RigidBody>(true)) {
        const Entity& part = body->GetEntity();
        SCOPED_TRACE(part.GetName());
        // A set, so the count below is of distinct names; two parts sharing a name count once.
        parts.insert(part.GetName());
        totalMass += body->GetMass();
        EXPECT_EQ(part.GetTag(), "RagDoll");
        EXPECT_EQ(part.GetLayer(), *ragdollLayer);
        const platform::Collider* collider = part.GetComponent<platform::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->IsTrigger());
        EXPECT_NE(part.GetComponent<platform::MeshRenderer>(), nullptr);
    }
    EXPECT_GE(parts.size(), 4u);
    EXPECT_EQ(parts.count("Head"), 1u);
    EXPECT_EQ(parts.count("Trunk"), 1u);
    EXPECT_GT(totalMass, 2.0f);
    EXPECT_LT(totalMass, 8.0f);
}

TEST_F(EnemyTemplate, AnInstanceStandsHumanSizedHeldByItsAnimationAndOneShotKillsIt) {
    const platform::TemplateLoad load = Load();
    ASSERT_TRUE(load.problems.Empty()) << load.problems.Text();
    RagdollScript& script = Place(*load.root);
    Entity& enemy = script.GetEntity();
    EXPECT_EQ(enemy.GetName(), "Enemy(Clone)");
    // Instantiating must redirect the link from the template's ragdoll to the copy's.
    EXPECT_EQ(script.parentRagdoll.Get(), &enemy.Find("Ragdoll")->GetTransform()) << "its own ragdoll";
    ASSERT_GE(script.rbs.size(), 4u);

    // Starts inside out, so that the first body's bounds replace both corners.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const platform::Ref<RigidBody>& body : script.rbs) {
        // Kinematic bodies follow the animation and ignore gravity; the shot below has to release
        // them.
        EXPECT_TRUE(body->IsKinematic()) << body->GetName();
        const platform::Bounds bounds = body->GetComponent<platform::Collider>()->GetBounds();
        low = glm::min(low, bounds.Min());
        high = glm::max(high, bounds.Max());
    }
    EXPECT_NEAR(low.y, 0.0f, 0.02f) << "standing on its section";
    EXPECT_NEAR(high.y, 1.8f, 0.1f);
    EXPECT_LT(high.x - low.x, 1.0f);

    Entity& head = *enemy.Find("Ragdoll/Head");
    const glm::vec3 standing = head.GetTransform().GetPosition();
    StepSeconds(1.0);
    // Exact equality is meant: a body left to the simulation would have sagged within the second.
    EXPECT_EQ(head.GetTransform().GetPosition(), standing) << "the animation holds it up";

    // The checks that follow run without a step, so the shot must switch the animator off, leave
    // the section and free the bodies within this call.
    script.ShootMe(head.GetTransform());
    EXPECT_TRUE(script.GotAimed);
    EXPECT_FALSE(enemy.GetComponent<Animator>()->IsEnabled());
    EXPECT_EQ(enemy.GetParent(), nullptr);
    for (const platform::Ref<RigidBody>& body : script.rbs) {
        EXPECT_FALSE(body->IsKinematic()) << body->GetName();
    }
    const RigidBody& headBody = *head.GetComponent<RigidBody>();
    // Lets the physics take up the push. Three frames are 0.05 s, long enough for fixed steps of
    // 0.02 s to run.
    StepFrames(3);
    // An impulse of 50 gives a speed of 50 / mass along the weapon's forward. That direction is
    // level, so the fall under gravity adds nothing to the dot product.
    EXPECT_NEAR(glm::dot(headBody.GetVelocity(), weapon.GetTransform().Forward()), 50.0f / headBody.GetMass(),
                1e-3f);

    // The reference goes empty when the entity is destroyed, so it can be asked afterwards;
    // `enemy` and `script` must not be used after the wait.
    const platform::Ref<Entity> alive(enemy);
    StepSeconds(3.0);
    EXPECT_FALSE(alive);
}

TEST_F(EnemyTemplate, AnInstanceWithALifeToSpareReelsIntoTheControllersHitStateAndBack) {
    const platform::TemplateLoad load = Load();
    ASSERT_TRUE(load.problems.Empty()) << load.problems.Text();
    RagdollScript& script = Place(*load.root, 2);
    Animator& animator = *script.GetComponent<Animator>();
    const std::string standing = animator.GetCurrentStateName();
    const std::string reeling = HitStateOf(*animator.controller);
    // Were the two states the same, the checks below would pass without the enemy reacting.
    ASSERT_NE(standing, reeling);

    script.ShootMe(script.GetEntity().Find("Ragdoll/Trunk")->GetTransform());
    // The shot only sets the trigger; the animator changes state when it is next updated.
    world.Step();
    EXPECT_EQ(animator.GetCurrentStateName(), reeling);
    EXPECT_TRUE(animator.IsEnabled());
    // One of the two lives is spent, and with one left the animator stays on instead of giving way
    // to the ragdoll.
    EXPECT_EQ(script.Lives, 1);
    // Allows up to 120 frames, two seconds, for the return to the state read before the shot.
    EXPECT_TRUE(StepUntil([&] { return animator.GetCurrentStateName() == standing; }, 120));
}

} // namespace
} // namespace sky::targets
