// Continuous collision detection: a small, fast body and a thin wall.
#include "PhysicsFixture.h"

namespace sky::platform::testing {
namespace {

// Fires a tiny dart at a thin wall once per detection mode and checks on which side it ends up and
// whether it heard the hit. The cases share one world, set 20 units apart along z so that they
// cannot meet.
TEST_F(PhysicsTest, FastSmallBodyStopsAtAThinWallInEveryContinuousModeAndPassesInDiscrete) {
    struct Case {
        CollisionDetectionMode mode;
        bool stops;
    };
    const Case cases[] = {
        {CollisionDetectionMode::Discrete, false},
        {CollisionDetectionMode::Continuous, true},
        {CollisionDetectionMode::ContinuousDynamic, true},
        {CollisionDetectionMode::ContinuousSpeculative, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const float z = 20.0f * static_cast<float>(i);
        StaticBox("Wall" + std::to_string(i), {0.0f, 0.0f, z}, {0.1f, 4.0f, 4.0f});
        RigidBody& dart = Body<SphereCollider>("Dart" + std::to_string(i), {-2.0f, 0.0f, z});
        dart.GetEntity().GetComponent<SphereCollider>()->SetRadius(0.05f);
        dart.SetUseGravity(false);
        dart.SetCollisionDetectionMode(cases[i].mode);
        auto& log = dart.GetEntity().AddComponent<ContactLog>();

        // 200 units per second: 4 units per step, forty times the wall's thickness.
        dart.SetVelocity({200.0f, 0.0f, 0.0f});
        // The first step alone carries the dart from x = -2 to 2, so neither end of it touches the
        // wall and only a check along the path can find the hit. Unhindered, ten steps take it to
        // 38, far past the limit of 10.
        StepPhysics(10);
        const float x = dart.GetPosition().x;
        if (cases[i].stops) {
            EXPECT_LT(x, 0.0f) << "mode " << static_cast<int>(cases[i].mode)
                               << " stopped in front of the wall";
            EXPECT_EQ(log.Count("CollisionEnter:Wall" + std::to_string(i)), 1);
        } else {
            EXPECT_GT(x, 10.0f) << "discrete: it went straight through";
            EXPECT_TRUE(log.lines.empty());
        }
    }
}

} // namespace
} // namespace sky::platform::testing
