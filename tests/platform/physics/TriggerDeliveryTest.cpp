// Trigger entries sent by game code: heard once by the trigger's entity and its body's entity,
// with the entering collider, and refused for solid colliders and colliders out of physics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/TriggerDelivery.h"

namespace sky::platform {
namespace {

using testing::ContactLog;
using testing::PhysicsTest;

// The bullet starts at the origin and the zone is a thin slab ten units along z, so the two do not
// meet in the steps run here. A line in either log therefore comes from a direct SendTriggerEnter
// call and not from a simulated contact.
class SentEntries : public PhysicsTest {
protected:
    SentEntries() {
        zone.AddComponent<ContactLog>();
        bullet.AddComponent<ContactLog>();
        StepPhysics(1);
    }

    Entity& zone = StaticBox("Zone", {0.0f, 0.0f, 10.0f}, {4.0f, 4.0f, 0.2f}, true);
    RigidBody& bulletBody = Body<SphereCollider>("Bullet", {0.0f, 0.0f, 0.0f});
    // Taken from bulletBody, so it must stay declared after it: members are initialised in
    // declaration order, and the constructor body then uses both entities.
    Entity& bullet = bulletBody.GetEntity();
};

TEST_F(SentEntries, TheTriggerHearsOneEntryFromTheEnteringColliderAndTheEntererHearsNothing) {
    Collider& zoneBox = *zone.GetComponent<Collider>();
    Collider& sphere = *bullet.GetComponent<Collider>();
    EXPECT_TRUE(SendTriggerEnter(zoneBox, sphere));
    EXPECT_EQ(zone.GetComponent<ContactLog>()->lines, std::vector<std::string>{"TriggerEnter:Bullet"});
    EXPECT_TRUE(bullet.GetComponent<ContactLog>()->lines.empty());
}

TEST_F(SentEntries, ATriggerRidingOnABodyOfAParentEntityIsHeardOnBothEntities) {
    Entity& carrier = world.CreateEntity("Carrier");
    // Twenty units along x keeps the sensor clear of the zone and the bullet, so no simulated
    // entry adds a line to the logs compared below.
    carrier.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    carrier.AddComponent<ContactLog>();
    carrier.AddComponent<RigidBody>().SetUseGravity(false);
    Entity& sensor = carrier.CreateChild("Sensor");
    sensor.AddComponent<ContactLog>();
    // The sensor has no body of its own. The nearest one is on the carrier, which is why both logs
    // must gain the same single line.
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox.SetTrigger(true);
    StepPhysics(1);

    EXPECT_TRUE(SendTriggerEnter(sensorBox, *bullet.GetComponent<Collider>()));
    EXPECT_EQ(sensor.GetComponent<ContactLog>()->lines, std::vector<std::string>{"TriggerEnter:Bullet"});
    EXPECT_EQ(carrier.GetComponent<ContactLog>()->lines, std::vector<std::string>{"TriggerEnter:Bullet"});
}

TEST_F(SentEntries, SolidCollidersAndTriggersOutOfPhysicsHearNothing) {
    Entity& wall = StaticBox("Wall", {0.0f, 0.0f, 5.0f}, {4.0f, 4.0f, 0.2f});
    wall.AddComponent<ContactLog>();
    StepPhysics(1);
    Collider& sphere = *bullet.GetComponent<Collider>();
    EXPECT_FALSE(SendTriggerEnter(*wall.GetComponent<Collider>(), sphere));
    EXPECT_TRUE(wall.GetComponent<ContactLog>()->lines.empty());

    // No step runs between switching the collider off and sending, so the refusal has to follow
    // from the collider's present state.
    zone.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(SendTriggerEnter(*zone.GetComponent<Collider>(), sphere));
    EXPECT_TRUE(zone.GetComponent<ContactLog>()->lines.empty());
}

} // namespace
} // namespace sky::platform
