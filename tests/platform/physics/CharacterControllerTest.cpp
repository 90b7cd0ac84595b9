// The capsule character mover: free moves, stopping at and sliding along walls and floors,
// triggers noticing it, and layers it does not touch.
#include "platform/physics/CharacterController.h"
#include "PhysicsFixture.h"

namespace sky::platform::testing {
namespace {

// Moves a capsule by hand through a physics world and checks where it ends up and which collision
// flags come back. Move takes effect at once, so positions are read straight after it, while
// trigger notices need physics steps between the moves. The player starts at the origin with its
// feet at y = 0, and expected positions follow from the radius of 0.5, the height of 2 and the
// skin width.
class Walking : public PhysicsTest {
protected:
    Walking() { player.GetTransform().SetPosition({0.0f, 1.0f, 0.0f}); }
    Entity& player = world.CreateEntity("Player");
    // Radius 0.5, height 2: standing on y = 0 with its centre at y = 1.
    CharacterController& controller = player.AddComponent<CharacterController>();
};

TEST_F(Walking, MovesFreelyThroughOpenSpace) {
    EXPECT_EQ(controller.Move({1.0f, 0.0f, 2.0f}), CollisionFlags::None);
    // The velocity is the move divided by the frame time: 1 and 2 units in a sixtieth of a second
    // give 60 and 120 per second.
    EXPECT_TRUE(Near(player.GetTransform().GetPosition(), {1.0f, 1.0f, 2.0f}, 1e-5f));
    EXPECT_TRUE(Near(controller.GetVelocity(), glm::vec3(1.0f, 0.0f, 2.0f) * 60.0f, 1e-2f))
        << "over one frame";
}

TEST_F(Walking, StopsAtAWallAndSlidesAlongIt) {
    // Its face at x = 1.5.
    StaticBox("Wall", {2.0f, 1.0f, 0.0f}, {1.0f, 4.0f, 20.0f});
    const CollisionFlags flags = controller.Move({3.0f, 0.0f, 3.0f});
    EXPECT_TRUE(HasAny(flags, CollisionFlags::Sides));
    const glm::vec3 at = player.GetTransform().GetPosition();
    // The wall's face at 1.5 less the radius of 0.5 puts the centre at 1.0, and the skin keeps it
    // a little further back.
    EXPECT_NEAR(at.x, 1.0f - controller.GetSkinWidth(), 0.01f) << "kept off the wall by its skin";
    EXPECT_NEAR(at.z, 3.0f, 0.05f) << "the blocked part of the move slid along the wall";
    EXPECT_NEAR(at.y, 1.0f, 1e-4f);

    controller.Move({1.0f, 0.0f, 0.0f});
    EXPECT_LT(player.GetTransform().GetPosition().x, 1.0f) << "pushing on does not get it through";
}

TEST_F(Walking, LandsOnTheGroundAndStopsAtBodiesToo) {
    Ground();
    player.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    StepPhysics(1);
    // Unhindered this would take the centre from 3 down to -2; the ground holds it at half the
    // height plus the skin.
    controller.Move({0.0f, -5.0f, 0.0f});
    EXPECT_TRUE(controller.IsGrounded());
    EXPECT_NEAR(player.GetTransform().GetPosition().y, 1.0f + controller.GetSkinWidth(), 0.01f);

    RigidBody& crate = Body<BoxCollider>("Crate", {0.0f, 0.5f, 3.0f});
    StepSeconds(0.5);
    controller.Move({0.0f, 0.0f, 5.0f});
    EXPECT_LT(player.GetTransform().GetPosition().z, 2.0f)
        << "stopped at the crate's face (2.5) less its radius";
    // The mover stops at a body but does not push it: the crate stays where it was.
    EXPECT_NEAR(crate.GetPosition().z, 3.0f, 0.01f);
}

TEST_F(Walking, TriggersNoticeItWithoutStoppingIt) {
    Entity& zone = StaticBox("Zone", {3.0f, 1.0f, 0.0f}, glm::vec3(2.0f), true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    for (int i = 0; i < 30; ++i) {
        // The zone spans x = 2 to 4, so the capsule touches it while its centre is between 1.5 and
        // 4.5. Steps of 0.2, each followed by a physics step, cannot jump over that, and the 30 of
        // them add up to 6.
        controller.Move({0.2f, 0.0f, 0.0f});
        StepPhysics(1);
    }
    EXPECT_NEAR(player.GetTransform().GetPosition().x, 6.0f, 1e-3f);
    EXPECT_EQ(zoneLog.Changes(), (std::vector<std::string>{"TriggerEnter:Player", "TriggerExit:Player"}));
}

TEST_F(Walking, PassesThroughLayersItDoesNotTouchAndRefusesToMoveWhenDisabled) {
    Entity& wall = StaticBox("Wall", {2.0f, 1.0f, 0.0f}, {1.0f, 4.0f, 20.0f});
    wall.SetLayer(4);
    player.SetLayer(6);
    physics.IgnoreLayerCollision(4, 6);
    StepPhysics(1);
    // The move ends at 4, beyond the wall that fills 1.5 to 2.5, so the ignored layer pair counts
    // for Move as well as for bodies.
    controller.Move({4.0f, 0.0f, 0.0f});
    EXPECT_NEAR(player.GetTransform().GetPosition().x, 4.0f, 1e-4f);

    controller.SetEnabled(false);
    // None is also what an unhindered move returns, so a caller cannot tell a refusal from the
    // flags; the unchanged position and the log line show it.
    EXPECT_EQ(controller.Move({1.0f, 0.0f, 0.0f}), CollisionFlags::None);
    EXPECT_NEAR(player.GetTransform().GetPosition().x, 4.0f, 1e-4f);
    EXPECT_TRUE(log.Contains("PHYSICS: [Player] cannot Move"));
}

} // namespace
} // namespace sky::platform::testing
