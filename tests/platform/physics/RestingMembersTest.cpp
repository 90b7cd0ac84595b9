// Members the step leaves out while they rest (sleeping bodies, colliders nothing moved) must
// still follow whatever moves them later: a parent or grandparent, a new parent, or a body of the
// simulation running into them.
#include <optional>

#include "PhysicsFixture.h"
#include "platform/physics/RaycastHit.h"

namespace sky::platform::testing {
namespace {

// A stuck weapon: kinematic, a solid box and a trigger sphere, resting under a parent chain.
struct StuckWeapon {
    Entity* grandparent;
    Entity* parent;
    RigidBody* body;
};

class RestingMembers : public PhysicsTest {
protected:
    StuckWeapon MakeStuckWeapon() {
        Entity& grandparent = world.CreateEntity("Target");
        Entity& parent = grandparent.CreateChild("Limb");
        parent.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        Entity& weapon = parent.CreateChild("Weapon");
        weapon.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        weapon.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.6f});
        auto& reach = weapon.AddComponent<SphereCollider>();
        reach.SetRadius(0.4f);
        reach.SetTrigger(true);
        auto& body = weapon.AddComponent<RigidBody>();
        body.SetKinematic(true);
        return {&grandparent, &parent, &body};
    }

    // Where a ray straight down through (x, z) first meets the weapon's solid box, if it does.
    std::optional<glm::vec3> WeaponHitBelow(float x, float z) {
        const std::optional<RaycastHit> hit = physics.Raycast({x, 20.0f, z}, {0.0f, -1.0f, 0.0f}, 40.0f,
                                                              LayerMask::Everything(), QueryTriggers::Ignore);
        if (!hit || hit->collider.Get() == nullptr || hit->collider->GetName() != "Weapon") {
            return std::nullopt;
        }
        return hit->point;
    }
};

TEST_F(RestingMembers, AStuckWeaponFollowsEveryWayItsChainMovesAfterResting) {
    struct Case {
        const char* what;
        void (*move)(StuckWeapon&, Entity& elsewhere);
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"its parent moves",
         [](StuckWeapon& w, Entity&) {
             w.parent->GetTransform().SetLocalPosition({3.0f, 0.0f, 0.0f});
         },
         {3.0f, 1.0f, 0.0f}},
        {"its grandparent turns a quarter about y",
         [](StuckWeapon& w, Entity&) {
             w.grandparent->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
         },
         {0.0f, 1.0f, -1.0f}},
        {"it moves to a new parent, which then moves",
         [](StuckWeapon& w, Entity& elsewhere) {
             w.body->GetTransform().SetParent(&elsewhere.GetTransform(), true);
             elsewhere.GetTransform().SetPosition({-4.0f, 0.0f, 2.0f});
         },
         {-3.0f, 1.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StuckWeapon weapon = MakeStuckWeapon();
        Entity& elsewhere = world.CreateEntity("Elsewhere");
        StepSeconds(1.0);
        ASSERT_TRUE(weapon.body->IsSleeping()) << "a kinematic body left alone rests";

        c.move(weapon, elsewhere);
        StepPhysics(1);
        EXPECT_TRUE(Near(weapon.body->GetPosition(), c.expected, 1e-4f));
        const std::optional<glm::vec3> hit = WeaponHitBelow(c.expected.x, c.expected.z);
        ASSERT_TRUE(hit.has_value()) << "the solid box is where its transform went";
        // Its top, give or take the margin Bullet keeps round a box.
        EXPECT_NEAR(hit->y, c.expected.y + 0.05f, 0.01f);

        world.Destroy(*weapon.grandparent);
        world.Destroy(elsewhere);
        world.Step();
    }
}

TEST_F(RestingMembers, AStaticColliderUnderAParentMovedLongAfterItWasPlacedIsHitWhereItIsNow) {
    Entity& holder = world.CreateEntity("Holder");
    Entity& shelf = holder.CreateChild("Shelf");
    shelf.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    shelf.AddComponent<BoxCollider>().SetSize({1.0f, 0.2f, 1.0f});
    StepSeconds(1.0);

    holder.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    StepPhysics(1);
    const std::optional<RaycastHit> there = physics.Raycast({5.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(there.has_value());
    EXPECT_EQ(there->collider->GetName(), "Shelf");
    EXPECT_NEAR(there->point.y, 1.1f, 1e-4f);
    EXPECT_FALSE(physics.Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f).has_value());
}

TEST_F(RestingMembers, ASleepingBoxPushedByAnotherBodyMovesAndItsTransformFollows) {
    Ground();
    RigidBody& crate = Body<BoxCollider>("Crate", {0.0f, 0.5f, 0.0f});
    StepSeconds(3.0);
    ASSERT_TRUE(crate.IsSleeping());

    // Slides along the ground into the sleeping crate; only the simulation wakes the crate.
    RigidBody& pusher = Body<BoxCollider>("Pusher", {-3.0f, 0.5f, 0.0f});
    pusher.SetVelocity({8.0f, 0.0f, 0.0f});
    StepSeconds(1.0);
    EXPECT_GT(crate.GetPosition().x, 0.2f) << "the push moved the crate";
    EXPECT_TRUE(Near(crate.GetTransform().GetPosition(), crate.GetPosition(), 1e-5f));
}

} // namespace
} // namespace sky::platform::testing
