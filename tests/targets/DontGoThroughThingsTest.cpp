// The tunnelling guard: a fast ball put back 90 % of its smallest half-size short of a thin wall
// with its velocity kept, a thin trigger crossed in one step set off once, a wall behind a
// trigger still found, and carried (kinematic) bodies left alone; each beside the same ball
// without the guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Entity.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "targets/DontGoThroughThings.h"

namespace sky::targets {
namespace {

using platform::Entity;

// Writes down where the body is after the guard's fixed step, and the entries its entity hears.
class Probe final : public platform::Component {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> velocities;
    std::vector<std::string> heard;

    void FixedUpdate() override {
        const auto* body = GetComponent<platform::RigidBody>();
        positions.push_back(body->GetPosition());
        velocities.push_back(body->GetVelocity());
    }
    void OnCollisionEnter(const platform::Collision& collision) override {
        heard.push_back("CollisionEnter:" + collision.GetCollider().GetName());
    }
    void OnTriggerEnter(platform::Collider& other) override {
        heard.push_back("TriggerEnter:" + other.GetName());
    }

    static void Describe(platform::TypeInfo<Probe>&) {}
};

class Heard final : public platform::Component {
public:
    std::vector<std::string> lines;
    void OnTriggerEnter(platform::Collider& other) override {
        lines.push_back("TriggerEnter:" + other.GetName());
    }
    static void Describe(platform::TypeInfo<Heard>&) {}
};

// A ball of radius 0.2 at the origin flying along +z at 300 units/s (6 units per 0.02 s step),
// discrete detection, no gravity; thin slabs across its path.
class Guard : public testing::TestWorld {
protected:
    static constexpr float SPEED = 300.0f;
    static constexpr float RADIUS = 0.2f;

    Guard() { (void)platform::Physics(world); }

    Entity& Slab(const std::string& name, float z, bool trigger) {
        Entity& slab = world.CreateEntity(name);
        slab.GetTransform().SetPosition({0.0f, 0.0f, z});
        auto& box = slab.AddComponent<platform::BoxCollider>();
        box.SetSize({4.0f, 4.0f, 0.05f});
        box.SetTrigger(trigger);
        slab.AddComponent<Heard>();
        return slab;
    }

    Probe& Ball(bool guarded) {
        Entity& ball = world.CreateEntity("Ball");
        ball.AddComponent<platform::SphereCollider>().SetRadius(RADIUS);
        auto& body = ball.AddComponent<platform::RigidBody>();
        body.SetUseGravity(false);
        if (guarded) {
            ball.AddComponent<DontGoThroughThings>();
        }
        auto& probe = ball.AddComponent<Probe>();
        body.SetVelocity({0.0f, 0.0f, SPEED});
        return probe;
    }

    void StepPhysics(int steps) {
        const double target = world.GetTime().FixedTime() + steps * 0.02 - 1e-9;
        while (world.GetTime().FixedTime() < target) {
            world.Step();
        }
    }
};

TEST_F(Guard, ABallThatWouldCrossAThinWallInOneStepEndsJustShortOfItsSurface) {
    Slab("Wall", 10.0f, false);
    Probe& ball = Ball(true);
    // Steps: 0 -> 6 -> 12 crosses the wall; the guard's next look puts it back.
    StepPhysics(3);
    ASSERT_GE(ball.positions.size(), 3u);
    EXPECT_NEAR(ball.positions[1].z, 6.0f, 1e-4f);
    EXPECT_NEAR(ball.positions[2].z, 10.0f - 0.025f - RADIUS * 0.9f, 1e-4f);
    EXPECT_NEAR(ball.velocities[2].z, SPEED, 1e-3f) << "the guard keeps the velocity";
    StepPhysics(5);
    EXPECT_LT(ball.positions.back().z, 10.0f) << "the contact the put-back ball makes stops it";
    EXPECT_EQ(ball.heard, std::vector<std::string>{"CollisionEnter:Wall"});
}

TEST_F(Guard, WithoutTheGuardTheSameBallPassesThrough) {
    Slab("Wall", 10.0f, false);
    Probe& ball = Ball(false);
    StepPhysics(8);
    EXPECT_GT(ball.positions.back().z, 30.0f);
    EXPECT_TRUE(ball.heard.empty());
}

TEST_F(Guard, AThinTriggerCrossedInOneStepReactsOnceAndTheBallFliesOn) {
    struct Row {
        bool guarded;
        int entries;
    };
    const Row rows[] = {{true, 1}, {false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.guarded ? "guarded" : "unguarded");
        Entity& zone = Slab("Zone", 10.0f, true);
        Probe& ball = Ball(row.guarded);
        StepPhysics(8);
        EXPECT_EQ(static_cast<int>(zone.GetComponent<Heard>()->lines.size()), row.entries);
        if (row.entries == 1) {
            EXPECT_EQ(zone.GetComponent<Heard>()->lines[0], "TriggerEnter:Ball");
        }
        EXPECT_GT(ball.positions.back().z, 30.0f);
        world.Destroy(zone);
        world.Destroy(ball.GetEntity());
        StepFrames(1);
    }
}

TEST_F(Guard, ATriggerTheBodysWideSensorStillReachesIsLeftToTheSimulationAndHeardOnce) {
    // A weapon's build: a thin solid shape and a wide trigger riding on the same body, one unit a
    // step; the sensor reaches the zone before the solid shape crosses it.
    Entity& zone = Slab("Zone", 9.5f, true);
    Entity& ball = world.CreateEntity("Ball");
    ball.AddComponent<platform::SphereCollider>().SetRadius(0.05f);
    auto& sensor = ball.AddComponent<platform::SphereCollider>();
    sensor.SetRadius(1.0f);
    sensor.SetTrigger(true);
    auto& body = ball.AddComponent<platform::RigidBody>();
    body.SetUseGravity(false);
    ball.AddComponent<DontGoThroughThings>();
    body.SetVelocity({0.0f, 0.0f, 50.0f});
    StepPhysics(20);
    EXPECT_GT(body.GetPosition().z, 12.0f);
    EXPECT_EQ(zone.GetComponent<Heard>()->lines, std::vector<std::string>{"TriggerEnter:Ball"});
}

TEST_F(Guard, ATriggerJustInFrontOfAWallDoesNotHideTheWall) {
    Entity& zone = Slab("Zone", 9.5f, true);
    Slab("Wall", 10.0f, false);
    Probe& ball = Ball(true);
    StepPhysics(8);
    EXPECT_EQ(zone.GetComponent<Heard>()->lines, std::vector<std::string>{"TriggerEnter:Ball"});
    EXPECT_LT(ball.positions.back().z, 10.0f);
}

TEST_F(Guard, ACarriedBodyIsNeverPutBackNorSetsOffTriggersOnItsJumps) {
    Entity& zone = Slab("Zone", 10.0f, true);
    Slab("Wall", 20.0f, false);
    Probe& ball = Ball(true);
    auto* body = ball.GetComponent<platform::RigidBody>();
    body->SetKinematic(true);
    StepPhysics(1);
    // Game code carries it far past both in one jump, as a thrower's teleport does.
    ball.GetTransform().SetPosition({0.0f, 0.0f, 40.0f});
    StepPhysics(3);
    EXPECT_NEAR(ball.positions.back().z, 40.0f, 1e-4f);
    EXPECT_TRUE(zone.GetComponent<Heard>()->lines.empty());
}

} // namespace
} // namespace sky::targets
