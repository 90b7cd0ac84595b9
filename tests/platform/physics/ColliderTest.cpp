// Colliders: static ones following their transforms, world bounds, which body a collider belongs
// to as bodies come and go, sizes and scales changed at run time, templates and reflection.
#include "PhysicsFixture.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterController.h"

namespace sky::platform::testing {
namespace {

// Changes colliders in many ways and then asks the physics world what it sees, mostly through this
// ray cast straight down, which returns the height of the first surface hit. A miss returns -1000,
// far below anything in these scenes, so it fails a height check and passes a check that nothing
// is there. Setters on a collider, and bodies added or disabled, show at once in these tests,
// while a transform moved, scaled or given a new parent is followed by a physics step before the
// result is read.
float HitHeight(PhysicsWorld& physics, glm::vec3 above) {
    const auto hit = physics.Raycast(above, {0.0f, -1.0f, 0.0f});
    return hit ? hit->point.y : -1000.0f;
}

TEST_F(PhysicsTest, StaticColliderUnderAMovingParentMovesWithIt) {
    Entity& platform = world.CreateEntity("Platform");
    Entity& deck = platform.CreateChild("Deck");
    deck.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    deck.AddComponent<BoxCollider>().SetSize({4.0f, 1.0f, 4.0f});
    // The deck's centre at 0.5 plus half its height of 1 puts the top at 1.
    EXPECT_NEAR(HitHeight(physics, {0.0f, 10.0f, 0.0f}), 1.0f, 1e-3f);

    platform.GetTransform().SetPosition({10.0f, 3.0f, 0.0f});
    StepPhysics(1);
    // Only the parent was moved. The deck follows to 3 + 0.5, so its top is at 4.
    EXPECT_NEAR(HitHeight(physics, {10.0f, 10.0f, 0.0f}), 4.0f, 1e-3f);
    EXPECT_LT(HitHeight(physics, {0.0f, 10.0f, 0.0f}), -100.0f) << "nothing left where it was";

    // A body resting on it rides up when it rises again.
    RigidBody& crate = Body<BoxCollider>("Crate", {10.0f, 4.5f, 0.0f});
    StepSeconds(3.0);
    // The crate has to be asleep for the check below to mean anything: the rising deck must wake
    // it, or it would stay behind.
    ASSERT_TRUE(crate.IsSleeping());
    platform.GetTransform().SetPosition({10.0f, 3.2f, 0.0f});
    StepSeconds(0.5);
    // The deck's top is now at 4.2, and half the crate's height of 1 puts its centre at 4.7.
    EXPECT_NEAR(crate.GetPosition().y, 4.7f, 0.02f);
}

TEST_F(PhysicsTest, WorldBoundsFollowSizeCentreScaleAndRotation) {
    Entity& entity = world.CreateEntity("Shapes");
    entity.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    // The uneven scale tells the shapes apart: the box grows along y only, while a ball cannot
    // stretch and so takes a single factor.
    entity.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
    entity.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto& box = entity.AddComponent<BoxCollider>();
    box.SetSize({2.0f, 1.0f, 1.0f});
    // Its local centre of 1 is doubled by the y scale and added to the entity's 2, which gives the
    // 4 expected below.
    auto& ball = entity.AddComponent<SphereCollider>();
    ball.SetCenter({0.0f, 1.0f, 0.0f});
    auto& capsule = entity.AddComponent<CapsuleCollider>();
    capsule.SetAxis(CapsuleAxis::X);
    // The axis lies along x, where the scale is 1, so the length stays 3 and gives the half size
    // of 1.5 along world z.
    capsule.SetHeight(3.0f);

    struct Case {
        const char* what;
        const Collider& collider;
        glm::vec3 center;
        glm::vec3 extents;
    };
    const Case cases[] = {
        // 2 x 2 x 1 after scaling, its long side turned from x onto z.
        {"box", box, {1.0f, 2.0f, 3.0f}, {0.5f, 1.0f, 1.0f}},
        // The centre is scaled with the entity; the radius takes the largest scale.
        {"sphere", ball, {1.0f, 4.0f, 3.0f}, {1.0f, 1.0f, 1.0f}},
        // Along local x, which is world -z after the turn; across, y's scale of 2 doubles the radius.
        {"capsule", capsule, {1.0f, 2.0f, 3.0f}, {1.0f, 1.0f, 1.5f}},
    };
    for (const Case& c : cases) {
        const Bounds bounds = c.collider.GetBounds();
        EXPECT_TRUE(Near(bounds.center, c.center, 1e-4f)) << c.what;
        EXPECT_TRUE(Near(bounds.extents, c.extents, 1e-4f)) << c.what;
    }
    // The box's bounds run from (0.5, 1, 2) to (1.5, 3, 4), so x comes down to 1.5, z goes up to 2
    // and y stays at 2.5.
    EXPECT_TRUE(Near(box.ClosestPointOnBounds({10.0f, 2.5f, -7.0f}), {1.5f, 2.5f, 2.0f}, 1e-4f));
    EXPECT_TRUE(Near(box.ClosestPointOnBounds({1.2f, 2.5f, 3.1f}), {1.2f, 2.5f, 3.1f}, 1e-4f)) << "inside";
}

TEST_F(PhysicsTest, ColliderBelongsToWhicheverBodyIsNearestAboveItAsBodiesComeAndGo) {
    Entity& cart = world.CreateEntity("Cart");
    cart.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    Entity& wheel = cart.CreateChild("Wheel");
    auto& tyre = wheel.AddComponent<SphereCollider>();
    EXPECT_EQ(tyre.GetAttachedRigidBody(), nullptr) << "static while no body is above it";

    RigidBody& body = cart.AddComponent<RigidBody>();
    // The collider was there before the body and still joins it, with no step needed.
    EXPECT_EQ(tyre.GetAttachedRigidBody(), &body);
    StepSeconds(0.5);
    EXPECT_LT(wheel.GetTransform().GetPosition().y, 4.0f) << "it falls with its new body";

    RigidBody& own = wheel.AddComponent<RigidBody>();
    EXPECT_EQ(tyre.GetAttachedRigidBody(), &own) << "the nearer body takes it";
    // Disabling is enough to give up the collider; the component stays on the wheel, which matters
    // for the re-parenting further down.
    own.SetEnabled(false);
    EXPECT_EQ(tyre.GetAttachedRigidBody(), &body) << "and gives it back";

    body.SetEnabled(false);
    EXPECT_EQ(tyre.GetAttachedRigidBody(), nullptr);
    const float y = wheel.GetTransform().GetPosition().y;
    StepSeconds(0.5);
    EXPECT_NEAR(wheel.GetTransform().GetPosition().y, y, 1e-5f) << "static again: it stays";
    // The ray meets the ball's top, 0.5 above its centre, at the height it fell to. The static
    // shape was therefore made at the present position and not where the wheel began.
    EXPECT_NEAR(HitHeight(physics, {0.0f, 10.0f, 0.0f}), y + 0.5f, 1e-3f);

    // Moved under another body by re-parenting, it joins that one.
    RigidBody& other = Body<BoxCollider>("Other", {5.0f, 0.0f, 0.0f});
    // The wheel's own body is still disabled, so the nearest enabled one above it is now the new
    // parent's.
    wheel.GetTransform().SetParent(&other.GetTransform());
    StepPhysics(1);
    EXPECT_EQ(tyre.GetAttachedRigidBody(), &other);
}

TEST_F(PhysicsTest, SizesChangedAtRunTimeReshapeStaticsAndBodies) {
    Entity& floor = StaticBox("Floor", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    EXPECT_NEAR(HitHeight(physics, {0.0f, 10.0f, 0.0f}), 0.5f, 1e-3f);
    // A height of 3 about a centre at 0 puts the top at 1.5; no step is needed for a size set on
    // the collider.
    floor.GetComponent<BoxCollider>()->SetSize({1.0f, 3.0f, 1.0f});
    EXPECT_NEAR(HitHeight(physics, {0.0f, 10.0f, 0.0f}), 1.5f, 1e-3f);
    // Scale multiplies the size: 3 x 2 is 6 high, so the top is at 3.
    floor.GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
    StepPhysics(1);
    EXPECT_NEAR(HitHeight(physics, {0.0f, 10.0f, 0.0f}), 3.0f, 1e-3f) << "scale reaches the shape";

    RigidBody& ball = Body<SphereCollider>("Ball", {5.0f, 0.0f, 0.0f});
    // Kinematic, so that gravity leaves the centre at y = 0 and the ray measures the radius alone.
    ball.SetKinematic(true);
    ball.GetEntity().GetComponent<SphereCollider>()->SetRadius(2.0f);
    EXPECT_NEAR(HitHeight(physics, {5.0f, 10.0f, 0.0f}), 2.0f, 1e-3f);
    // A negative radius is reported and dropped, and the collider keeps the 2 it had.
    ball.GetEntity().GetComponent<SphereCollider>()->SetRadius(-1.0f);
    EXPECT_TRUE(log.Contains("PHYSICS: [Ball] sphere radius must be 0 or more"));
    EXPECT_EQ(ball.GetEntity().GetComponent<SphereCollider>()->GetRadius(), 2.0f);
}

TEST_F(PhysicsTest, TemplatesCloneIntoWorkingBodies) {
    // The template belongs to this pointer and not to the world; Instantiate makes a separate copy
    // in the world.
    std::unique_ptr<Entity> prefab = Entity::CreateTemplate("Knife");
    prefab->AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.5f});
    auto& mould = prefab->AddComponent<RigidBody>();
    mould.SetMass(0.5f);
    mould.SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    mould.SetKinematic(true);
    EXPECT_FALSE(prefab->GetComponent<BoxCollider>()->IsInPhysics()) << "templates stay out of physics";

    // The quaternion takes w first, so this one means no rotation.
    Entity& knife = world.Instantiate(*prefab, {0.0f, 3.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    RigidBody& body = *knife.GetComponent<RigidBody>();
    EXPECT_EQ(body.GetMass(), 0.5f);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body.GetCollisionDetectionMode(), CollisionDetectionMode::Continuous);
    // The copy took over the kinematic setting, so it would hang at y = 3 unless released here.
    body.SetKinematic(false);
    StepSeconds(0.5);
    EXPECT_LT(body.GetPosition().y, 2.0f);
}

TEST_F(PhysicsTest, SceneFilesFindThePhysicsTypesAndTheirFieldsByName) {
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"RigidBody",
         {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints", "detectCollisions",
          "collisionDetectionMode"}},
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "axis"}},
        {"CharacterController", {"center", "radius", "height", "skinWidth"}},
    };
    for (const Case& c : cases) {
        const TypeDescriptor* type = TypeRegistry::Global().Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_TRUE(type->CanCreate()) << c.type;
        // Only the listed names are looked up, so a field missing from the table does not fail the
        // test.
        for (const char* field : c.fields) {
            EXPECT_NE(type->FindField(field), nullptr) << c.type << "." << field;
        }
    }
    // Made by reflection with a value set through its field, it works like any other.
    Entity& entity = world.CreateEntity("Loaded");
    // The size below is written straight into the field, past SetSize, so it has to be there
    // before the collider enters physics on activation.
    entity.SetActive(false);
    // Created from its descriptor, the box is known only as a Component. The field lookup hands
    // back an untyped pointer, so the cast below must name the field's real type.
    Component& box = entity.AddComponent(*TypeRegistry::Global().Find("BoxCollider"));
    *static_cast<glm::vec3*>(box.GetType().FindField("size")->In(box)) = {4.0f, 4.0f, 4.0f};
    entity.SetActive(true);
    // Half of the height of 4 shows that the written value reached the shape.
    EXPECT_NEAR(HitHeight(physics, {0.0f, 10.0f, 0.0f}), 2.0f, 1e-3f);
}

} // namespace
} // namespace sky::platform::testing
