// A scene's layer rule: while it lives, bodies on its layers fall through colliders on the ignored
// ones and set off none of their triggers; once it is gone they touch again.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/LayerCollisionRule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace sky::platform::testing {
namespace {

constexpr int Pieces = 13;
constexpr int Weapons = 9;

TEST_F(PhysicsTest, ALayerRuleLetsItsLayersPassThroughTheIgnoredOnesUntilItIsGone) {
    Entity& floor = Ground();
    floor.SetLayer(Pieces);
    Entity& zone = StaticBox("Zone", {0.0f, 3.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, true);
    zone.SetLayer(Pieces);
    auto& heard = zone.AddComponent<ContactLog>();
    // Set up switched off, as a scene file fills a component before it wakes.
    Entity& ruleEntity = world.CreateEntity("Rules");
    ruleEntity.SetActive(false);
    auto& rule = ruleEntity.AddComponent<LayerCollisionRule>();
    rule.layers = LayerMask::Of(Weapons);
    rule.ignored = LayerMask::Of(Pieces);
    ruleEntity.SetActive(true);
    EXPECT_TRUE(Physics(world).GetIgnoreLayerCollision(Weapons, Pieces));
    EXPECT_FALSE(Physics(world).GetIgnoreLayerCollision(Weapons, Weapons));

    RigidBody& ball = Body<SphereCollider>("Ball", {0.0f, 5.0f, 0.0f});
    ball.GetEntity().SetLayer(Weapons);
    StepPhysics(60);
    EXPECT_LT(ball.GetPosition().y, -1.0f) << "through the floor";
    EXPECT_TRUE(heard.lines.empty()) << "and through the zone, unheard";

    world.Destroy(ruleEntity);
    world.Step();
    EXPECT_FALSE(Physics(world).GetIgnoreLayerCollision(Weapons, Pieces));
    ball.SetPosition({0.0f, 5.0f, 0.0f});
    ball.SetVelocity(glm::vec3(0.0f));
    StepPhysics(60);
    EXPECT_GT(ball.GetPosition().y, 0.0f) << "on the floor again";
    EXPECT_FALSE(heard.lines.empty());
}

} // namespace
} // namespace sky::platform::testing
