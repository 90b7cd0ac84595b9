// Ray casts and sphere overlaps: nearest hits, layer masks, trigger volumes, parts of compound
// bodies, and the caller's fixed result buffer.
#include <array>
#include <set>

#include "PhysicsFixture.h"

namespace sky::platform::testing {
namespace {

// The two boxes sit on different layers so that a mask can pick out one of them. The cases below
// also rely on layer 7 staying empty.
constexpr int NearLayer = 3;
constexpr int FarLayer = 5;

class Rays : public PhysicsTest {
protected:
    // The entity members are initialised before this body runs, so both boxes already exist when
    // their layers are set.
    Rays() {
        near.SetLayer(NearLayer);
        far.SetLayer(FarLayer);
    }
    // Two unit boxes ahead of the origin along +z, their near faces at 4.5 and 9.5.
    Entity& near = StaticBox("Near", {0.0f, 0.0f, 5.0f}, glm::vec3(1.0f));
    Entity& far = StaticBox("Far", {0.0f, 0.0f, 10.0f}, glm::vec3(1.0f));
};

TEST_F(Rays, RayFindsTheNearestColliderOnTheLayersOfItsMask) {
    struct Case {
        const char* what;
        LayerMask mask;
        float length;
        const char* hit; // null for a miss
        float distance;
    };
    // Both boxes lie on the same line, so the mask alone decides which one answers. A length of 4
    // ends half a unit short of the near face at 4.5.
    const Case cases[] = {
        {"every layer", LayerMask::Everything(), 100.0f, "Near", 4.5f},
        {"the far box's layer only", LayerMask::Of(FarLayer), 100.0f, "Far", 9.5f},
        {"both layers", LayerMask{LayerMask::Of(NearLayer).bits | LayerMask::Of(FarLayer).bits}, 100.0f,
         "Near", 4.5f},
        {"a layer with nothing on it", LayerMask::Of(7), 100.0f, nullptr, 0.0f},
        {"no layers", LayerMask{}, 100.0f, nullptr, 0.0f},
        {"too short to arrive", LayerMask::Everything(), 4.0f, nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        // The direction has length 2 on purpose. A hit must still report 4.5 rather than 2.25, and
        // the ray of length 4 must not stretch to 8 and reach the box, so distances are in world
        // units whatever the direction's length.
        const auto hit = physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 2.0f}, c.length, c.mask);
        if (c.hit == nullptr) {
            EXPECT_FALSE(hit.has_value()) << c.what;
            // The checks below dereference the hit, so a case that expects a miss has to leave
            // here.
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(hit->collider->GetName(), c.hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        EXPECT_TRUE(Near(hit->point, {0.0f, 0.0f, c.distance}, 1e-3f)) << c.what;
        EXPECT_TRUE(Near(hit->normal, {0.0f, 0.0f, -1.0f}, 1e-3f)) << c.what;
        // The boxes have a collider but no RigidBody, so a hit on them has no body to report.
        EXPECT_EQ(hit->GetRigidBody(), nullptr) << c.what;
    }
}

// The mist's near face is at 1.5, in front of the near box at 4.5. The second ray passes neither
// mask nor trigger setting, so it also pins the default: triggers stop a ray.
TEST_F(Rays, TriggerVolumesCountUnlessTheRayIgnoresThem) {
    StaticBox("Mist", {0.0f, 0.0f, 2.0f}, glm::vec3(1.0f), true);
    const auto through = physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 100.0f,
                                         LayerMask::Everything(), QueryTriggers::Ignore);
    ASSERT_TRUE(through.has_value());
    EXPECT_EQ(through->collider->GetName(), "Near");
    const auto stopped = physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(stopped->collider->GetName(), "Mist");
}

// The colliders sit on children and are added after the parent's body, yet each must be reported
// under its own name and with the parent's body. No step runs before the rays, so queries have to
// see new shapes straight away.
TEST_F(Rays, RayHitsTheVeryPartOfACompoundBodyAndNotWhatItStartsIn) {
    Entity& robot = world.CreateEntity("Robot");
    robot.GetTransform().SetPosition({0.0f, 0.0f, 2.0f});
    RigidBody& body = robot.AddComponent<RigidBody>();
    body.SetKinematic(true);
    Entity& left = robot.CreateChild("Left");
    left.GetTransform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    left.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
    Entity& right = robot.CreateChild("Right");
    right.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    right.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));

    // The right part is centred at (1, 0, 2) and half a unit wide, so its near face is at 2 - 0.25
    // = 1.75. At x = 1 the ray passes beside the near box, which ends at x = 0.5.
    const auto hit = physics.Raycast({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->GetName(), "Right");
    EXPECT_EQ(hit->GetRigidBody(), &body);
    EXPECT_NEAR(hit->distance, 1.75f, 1e-3f);

    // From inside the near box, the ray leaves it unseen and meets the far one.
    const auto fromInside = physics.Raycast({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(fromInside.has_value());
    EXPECT_EQ(fromInside->collider->GetName(), "Far");
}

// A zero direction, a zero or negative length and a NaN origin are all plain misses. This test is
// built with and without asserts, so such a ray must not stop the program as a NaN given to a body
// does. The last ray shows that the same line hits once its length is left at the default.
TEST_F(Rays, DegenerateRaysMissQuietly) {
    EXPECT_FALSE(physics.Raycast({0.0f, 0.0f, 0.0f}, glm::vec3(0.0f)).has_value());
    EXPECT_FALSE(physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 0.0f).has_value());
    EXPECT_FALSE(physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, -5.0f).has_value());
    EXPECT_FALSE(physics.Raycast({std::nanf(""), 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}).has_value());
    EXPECT_TRUE(physics.Raycast({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}).has_value())
        << "an endless ray arrives";
}

class Overlaps : public PhysicsTest {
protected:
    // 80 small balls in a 10 x 8 grid around the origin, half of them on layer 1, half on layer 2.
    Overlaps() {
        for (int i = 0; i < 80; ++i) {
            Entity& ball = world.CreateEntity("Ball" + std::to_string(i));
            ball.GetTransform().SetPosition(
                {static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 3.5f, 0.0f});
            // A radius of 0.2 on a grid of spacing 1 leaves gaps of 0.6, so a small sphere can
            // meet a single ball.
            ball.AddComponent<SphereCollider>().SetRadius(0.2f);
            ball.SetLayer(1 + i % 2);
        }
    }
};

// The farthest ball centre is about 5.7 from the origin, so a radius of 20 covers all 80 and the
// buffer's size is what limits the count.
TEST_F(Overlaps, FixedBufferTakesAsManyAsItHoldsAndClearsTheRest) {
    std::array<Ref<Collider>, 50> small;
    EXPECT_EQ(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 20.0f, small), 50);
    // A set drops repeats, so 50 distinct pointers prove that no collider filled two slots.
    std::set<Collider*> distinct;
    for (const Ref<Collider>& found : small) {
        ASSERT_NE(found.Get(), nullptr);
        distinct.insert(found.Get());
    }
    EXPECT_EQ(distinct.size(), 50u);

    std::array<Ref<Collider>, 100> large;
    // Every slot starts with a live collider, so a null after the query shows that it cleared the
    // slot.
    large.fill(small[0]);
    EXPECT_EQ(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 20.0f, large), 80);
    for (std::size_t i = 80; i < large.size(); ++i) {
        EXPECT_EQ(large[i].Get(), nullptr) << "slot " << i;
    }
    // Odd-numbered balls are on layer 2, which makes 40 of the 80.
    EXPECT_EQ(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 20.0f, large, LayerMask::Of(2)), 40);
    EXPECT_EQ(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 20.0f, std::span<Ref<Collider>>()), 0);
}

TEST_F(Overlaps, SphereMeetsShapesNotJustTheirBounds) {
    // The ball nearest the origin's right: (0.5, 0.5); a sphere just clear of it and one touching.
    std::array<Ref<Collider>, 8> found;
    // The centres are 0.5 apart and the radii add up to 0.2 + 0.25 = 0.45, so there is no contact.
    // In the next query they are 0.35 apart against 0.4, which touches.
    EXPECT_EQ(physics.OverlapSphere({0.5f, 0.5f, 0.5f}, 0.25f, found), 0);
    ASSERT_EQ(physics.OverlapSphere({0.5f, 0.5f, 0.35f}, 0.2f, found), 1);
    // Ball 45 is in column 5 and row 4, at (5 - 4.5, 4 - 3.5) = (0.5, 0.5).
    EXPECT_EQ(found[0]->GetName(), "Ball45");

    // A box turned 45 degrees: its bounds reach (0.7, 0.7), its corners do not.
    Entity& box = StaticBox("Turned", {20.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    box.GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    // The box was turned after it was placed; the step brings the new rotation into the simulation
    // before the queries.
    StepPhysics(1);
    // This point lies about 0.92 from the box's centre, straight out from a face that is 0.5 away,
    // so the sphere misses by over 0.3. The next one is 0.75 out along z, where a corner reaches
    // 0.707, and touches it.
    EXPECT_EQ(physics.OverlapSphere({20.65f, 0.0f, 0.65f}, 0.1f, found), 0);
    EXPECT_EQ(physics.OverlapSphere({20.0f, 0.0f, 0.75f}, 0.1f, found), 1);
}

// Uses the plain fixture, so the grid of balls adds nothing to the counts. Both spheres belong to
// one body but fill a slot each: 3 with the zone, 2 without it.
TEST_F(PhysicsTest, OverlapFindsTriggersUnlessAskedNotToAndEachPartOfABody) {
    StaticBox("Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
    Entity& pair = world.CreateEntity("Pair");
    pair.AddComponent<RigidBody>().SetKinematic(true);
    pair.CreateChild("First").AddComponent<SphereCollider>();
    pair.CreateChild("Second").AddComponent<SphereCollider>();
    std::array<Ref<Collider>, 8> found;
    EXPECT_EQ(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 1.0f, found), 3);
    EXPECT_EQ(physics.OverlapSphere({0.0f, 0.0f, 0.0f}, 1.0f, found, LayerMask::Everything(),
                                    QueryTriggers::Ignore),
              2);
}

} // namespace
} // namespace sky::platform::testing
