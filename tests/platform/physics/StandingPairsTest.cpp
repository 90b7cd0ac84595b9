// Standing pairs: while nobody listens for stays, a step in which only some objects moved looks
// only at those objects' pairs, and the pairs of everything else stand untouched. What each
// collider hears must be exactly what comparing every pair gives, which is what a step does while
// someone listens for stays: one scene is played both ways and the two logs must match line by
// line, across a crowd of pairs on one object (the ground), pairs ending in the middle of that
// crowd, colliders leaving and joining, and a body flying through.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/ProgramStatics.h"
#include "platform/core/World.h"

namespace sky::platform::testing {
namespace {

// Writes every enter and exit its entity hears (not stays) into one log kept by the scene.
class SharedChangeLog : public Component {
public:
    std::vector<std::string>* log = nullptr;

    void OnCollisionEnter(const Collision& collision) override {
        Note("CollisionEnter", collision.GetCollider());
    }
    void OnCollisionExit(const Collision& collision) override {
        Note("CollisionExit", collision.GetCollider());
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }

private:
    void Note(std::string_view kind, Collider& other) {
        std::string line = GetEntity().GetName();
        line += ' ';
        line += kind;
        line += ':';
        line += other.GetName();
        log->push_back(std::move(line));
    }
};

// Listens for stays, far from everything: while it is enabled, every step compares every pair.
class StayListener : public Component {
public:
    void OnTriggerStay(Collider& other) override { (void)other; }
};

constexpr float StepSeconds = 0.02f;
constexpr int Weapons = 24;

std::vector<std::string> PlayScene(bool staysHeard) {
    // Objects are numbered as in a fresh program, so both plays order their pairs alike.
    ProgramStatics::ResetAll();
    RegisterPhysicsTypes();
    std::vector<std::string> log;
    World world;
    PhysicsWorld& physics = Physics(world);
    const auto logged = [&](Entity& entity) -> Entity& {
        entity.AddComponent<SharedChangeLog>().log = &log;
        return entity;
    };
    Entity& ground = logged(world.CreateEntity("Ground"));
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    // Stuck weapons: kinematic, a solid tip in a trigger that overlaps the ground for good.
    std::vector<Entity*> weapons;
    const auto addWeapon = [&](int i) {
        Entity& weapon = logged(world.CreateEntity("W" + std::to_string(i)));
        weapon.GetTransform().SetPosition(
            {static_cast<float>(i % 8) * 1.5f - 6.0f, 0.05f, static_cast<float>(i / 8) * 1.5f - 1.5f});
        weapon.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.6f});
        auto& reach = weapon.AddComponent<SphereCollider>();
        reach.SetRadius(0.5f);
        reach.SetTrigger(true);
        weapon.AddComponent<RigidBody>().SetKinematic(true);
        weapons.push_back(&weapon);
    };
    for (int i = 0; i < Weapons; ++i) {
        addWeapon(i);
    }
    Entity& zone = logged(world.CreateEntity("Zone"));
    zone.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    auto& zoneBox = zone.AddComponent<BoxCollider>();
    zoneBox.SetSize({3.0f, 1.0f, 3.0f});
    zoneBox.SetTrigger(true);
    // Flies along the middle row through the weapons' triggers and the zone.
    Entity& ball = logged(world.CreateEntity("Ball"));
    ball.GetTransform().SetPosition({-9.0f, 0.45f, 0.0f});
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    auto& ballBody = ball.AddComponent<RigidBody>();
    ballBody.SetUseGravity(false);
    if (staysHeard) {
        world.CreateEntity("Listener").AddComponent<StayListener>();
    }
    EXPECT_EQ(Component::TriggerStayListeners() > 0, staysHeard);

    for (int step = 0; step < 200; ++step) {
        switch (step) {
        case 10:
            // One pair ends in the middle of the ground's crowd, and comes back.
            weapons[5]->GetTransform().SetPosition({0.0f, 30.0f, 30.0f});
            break;
        case 20:
            weapons[5]->GetTransform().SetPosition({1.5f, 0.05f, -1.5f});
            break;
        case 25:
            weapons[7]->SetActive(false);
            break;
        case 30:
            addWeapon(Weapons);
            ballBody.SetVelocity({6.0f, 0.0f, 0.0f});
            break;
        case 120:
            weapons[7]->SetActive(true);
            break;
        default:
            break;
        }
        if (step >= 40 && step < 60) {
            // Moved without leaving the ground: its pairs go on.
            weapons[10]->GetTransform().SetPosition({static_cast<float>(step - 40) * 0.05f, 0.05f, 0.0f});
        }
        physics.PhysicsStep(StepSeconds);
    }
    return log;
}

int CountOf(const std::vector<std::string>& lines, const std::string& line) {
    int count = 0;
    for (const std::string& l : lines) {
        count += l == line ? 1 : 0;
    }
    return count;
}

TEST(StandingPairs, StepsThatLookOnlyAtWhatMovedHearWhatComparingEveryPairHears) {
    const std::vector<std::string> everyPair = PlayScene(true);
    const std::vector<std::string> movedOnly = PlayScene(false);
    EXPECT_EQ(movedOnly, everyPair);

    // The scene does what it is meant to: each kind of change happened.
    EXPECT_EQ(CountOf(everyPair, "W5 TriggerExit:Ground"), 1);
    EXPECT_EQ(CountOf(everyPair, "W5 TriggerEnter:Ground"), 2);
    EXPECT_EQ(CountOf(everyPair, "W7 TriggerEnter:Ground"), 2);
    EXPECT_EQ(CountOf(everyPair, "W10 TriggerExit:Ground"), 0);
    EXPECT_EQ(CountOf(everyPair, "W24 TriggerEnter:Ground"), 1);
    EXPECT_EQ(CountOf(everyPair, "Ball TriggerEnter:Zone"), 1);
    EXPECT_EQ(CountOf(everyPair, "Ball TriggerExit:Zone"), 1);
    EXPECT_GE(CountOf(everyPair, "W8 TriggerEnter:Ball") + CountOf(everyPair, "W9 TriggerEnter:Ball"), 1);
}

} // namespace
} // namespace sky::platform::testing
