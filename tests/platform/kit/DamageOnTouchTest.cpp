// Damage areas: the touch step on every enter and every physics step inside, for 3D and 2D
// triggers; damage once per invincibility window; who is spared (owner, ignore list, other
// layers, no health); knockback; areas and targets that leave without an exit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/kit/DamageOnTouch.h"
#include "platform/kit/Health.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

constexpr int TARGET_LAYER = 8;
constexpr int OTHER_LAYER = 9;

// A damage area that writes down every touch step it takes, with the physics step it came in
// and the touched entity's health once the base has dealt with it.
class JournalingArea : public DamageOnTouch {
public:
    struct Touch {
        int step;
        std::string touched;
        int healthAfter;
    };
    std::vector<Touch> touches;
    const Time* time = nullptr;

    void Colliding(Entity& touched) override {
        DamageOnTouch::Colliding(touched);
        const Health* health = touched.GetComponent<Health>();
        touches.push_back({static_cast<int>(std::lround(time->FixedTime() / time->FixedDeltaTime())),
                           touched.GetName(), health ? health->GetCurrentHealth() : -1});
    }

    [[nodiscard]] std::vector<Touch> Of(const std::string& name) const {
        std::vector<Touch> found;
        for (const Touch& touch : touches) {
            if (touch.touched == name) {
                found.push_back(touch);
            }
        }
        return found;
    }
};

class DamageAreaTest : public testing::TestWorld {
protected:
    // Runs whole frames until `steps` more physics steps have been taken (a frame runs one or none).
    void PhysicsSteps(int steps) {
        const Time& time = world.GetTime();
        const double target = time.FixedTime() + steps * static_cast<double>(time.FixedDeltaTime()) - 1e-9;
        while (time.FixedTime() < target) {
            world.Step();
        }
    }

    JournalingArea& MakeArea(Entity& entity) {
        auto& area = entity.AddComponent<JournalingArea>();
        area.time = &world.GetTime();
        area.TargetLayerMask = LayerMask::Of(TARGET_LAYER);
        area.DamageCaused = 10;
        area.InvincibilityDuration = 0.5f;
        return area;
    }

    static Health& GiveHealth(Entity& entity, int health = 100) {
        auto& h = entity.AddComponent<Health>();
        h.InitialHealth = health;
        h.MaximumHealth = health;
        return h;
    }

    // A kinematic trigger box at the origin, the way a melee swing makes its 3D area.
    JournalingArea& Area3D(glm::vec3 size = glm::vec3(4.0f)) {
        Entity& entity = world.CreateEntity("Area");
        auto& box = entity.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        entity.AddComponent<RigidBody>().SetKinematic(true);
        return MakeArea(entity);
    }

    // A floating ball with a body (no gravity), on the target layer, with health. Built
    // switched off, as a template would be, so that Health wakes with its settings in place.
    Entity& Ball3D(const std::string& name, glm::vec3 position, Entity* parent = nullptr) {
        Entity& entity = parent ? parent->CreateChild(name) : world.CreateEntity(name);
        entity.SetActive(false);
        entity.GetTransform().SetPosition(position);
        entity.SetLayer(TARGET_LAYER);
        entity.AddComponent<SphereCollider>().SetRadius(0.25f);
        entity.AddComponent<RigidBody>().SetUseGravity(false);
        GiveHealth(entity);
        entity.SetActive(true);
        return entity;
    }

    // The flat area of a melee swing: a kinematic trigger rectangle that never sleeps.
    JournalingArea& Area2D() {
        Entity& entity = world.CreateEntity("Area");
        auto& box = entity.AddComponent<BoxCollider2D>();
        box.size = {4.0f, 4.0f};
        box.isTrigger = true;
        auto& body = entity.AddComponent<Rigidbody2D>();
        body.bodyType = RigidbodyType2D::Kinematic;
        body.sleepMode = RigidbodySleepMode2D::NeverSleep;
        return MakeArea(entity);
    }

    Entity& Ball2D(const std::string& name, glm::vec2 position) {
        Entity& entity = world.CreateEntity(name);
        entity.SetActive(false);
        entity.GetTransform().SetPosition({position, 0.0f});
        entity.SetLayer(TARGET_LAYER);
        entity.AddComponent<CircleCollider2D>().radius = 0.25f;
        GiveHealth(entity);
        entity.SetActive(true);
        return entity;
    }

    // Touch steps come every physics step from the first one on, without a gap.
    static ::testing::AssertionResult EveryStepFrom(const std::vector<JournalingArea::Touch>& touches,
                                                    int firstStep, int count) {
        if (static_cast<int>(touches.size()) != count) {
            return ::testing::AssertionFailure() << touches.size() << " touch steps, expected " << count;
        }
        for (int i = 0; i < count; ++i) {
            if (touches[i].step != firstStep + i) {
                return ::testing::AssertionFailure() << "touch " << i << " came in step " << touches[i].step
                                                     << ", expected " << firstStep + i;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The touch indexes at which the health dropped.
    static std::vector<int> Hits(const std::vector<JournalingArea::Touch>& touches, int startHealth) {
        std::vector<int> hits;
        int health = startHealth;
        for (std::size_t i = 0; i < touches.size(); ++i) {
            if (touches[i].healthAfter < health) {
                hits.push_back(static_cast<int>(i));
            }
            health = touches[i].healthAfter;
        }
        return hits;
    }
};

TEST_F(DamageAreaTest, TargetStayingInside3DAreaIsTouchedEveryStepAndHitOncePerInvincibilityWindow) {
    JournalingArea& area = Area3D();
    Ball3D("Ball", {0.5f, 0.0f, 0.0f});
    // A static post (no body of its own) and a dummy whose only collider sits on a child: the
    // touched entity is the collider's own for the post, the body's for the dummy.
    Entity& post = world.CreateEntity("Post");
    post.SetActive(false);
    post.GetTransform().SetPosition({-0.5f, 0.0f, 0.0f});
    post.SetLayer(TARGET_LAYER);
    post.AddComponent<SphereCollider>().SetRadius(0.25f);
    GiveHealth(post);
    post.SetActive(true);
    Entity& dummy = world.CreateEntity("Dummy");
    dummy.SetActive(false);
    dummy.SetLayer(TARGET_LAYER);
    dummy.AddComponent<RigidBody>().SetUseGravity(false);
    GiveHealth(dummy);
    Entity& arm = dummy.CreateChild("Arm");
    arm.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.5f});
    arm.AddComponent<SphereCollider>().SetRadius(0.25f);
    dummy.SetActive(true);
    PhysicsSteps(60);

    for (const char* name : {"Ball", "Post", "Dummy"}) {
        SCOPED_TRACE(name);
        const std::vector<JournalingArea::Touch> touches = area.Of(name);
        ASSERT_FALSE(touches.empty());
        const int first = touches.front().step;
        EXPECT_LE(first, 2) << "the pair is found in the first steps";
        EXPECT_TRUE(EveryStepFrom(touches, first, 60 - first + 1));
        // 0.5 s is 25 steps of 0.02 s: hit at once, then on the 25th and 50th step after.
        EXPECT_EQ(Hits(touches, 100), (std::vector<int>{0, 25, 50}));
        EXPECT_EQ(touches.back().healthAfter, 70);
    }
    EXPECT_TRUE(area.Of("Arm").empty()) << "a child collider reports as its body";
}

TEST_F(DamageAreaTest, TargetStayingInside2DAreaIsTouchedEveryStepAndHitOncePerInvincibilityWindow) {
    JournalingArea& area = Area2D();
    Ball2D("Ball", {0.5f, 0.0f});
    PhysicsSteps(60);

    const std::vector<JournalingArea::Touch> touches = area.Of("Ball");
    ASSERT_FALSE(touches.empty());
    EXPECT_EQ(touches.front().step, 1) << "2D pairs enter in the step they start to overlap";
    EXPECT_TRUE(EveryStepFrom(touches, 1, 60));
    EXPECT_EQ(Hits(touches, 100), (std::vector<int>{0, 25, 50}));
}

TEST_F(DamageAreaTest, NoInvincibilityHitsOnEveryStep) {
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "2D" : "3D");
        JournalingArea& area = flat ? Area2D() : Area3D();
        area.InvincibilityDuration = 0.0f;
        Entity& ball = flat ? Ball2D("Ball", {0.5f, 0.0f}) : Ball3D("Ball", {0.5f, 0.0f, 0.0f});
        PhysicsSteps(5);

        const auto touches = area.Of("Ball");
        ASSERT_FALSE(touches.empty());
        EXPECT_EQ(ball.GetComponent<Health>()->GetCurrentHealth(),
                  100 - 10 * static_cast<int>(touches.size()));
        world.Destroy(area.GetEntity());
        world.Destroy(ball);
        world.Step();
    }
}

TEST_F(DamageAreaTest, SparesOwnerIgnoredEntitiesOtherLayersAndThingsWithoutHealthYetTouchesThemAll) {
    JournalingArea& area = Area3D(glm::vec3(10.0f));
    Entity& wielder = Ball3D("Wielder", {-3.0f, 0.0f, 0.0f});
    Ball3D("WielderShield", {-3.0f, 2.0f, 0.0f}, &wielder);
    area.Owner = wielder;
    Entity& ignored = Ball3D("Ignored", {3.0f, 0.0f, 0.0f});
    area.IgnoreGameObject(&ignored);
    Entity& forgiven = Ball3D("Forgiven", {3.0f, 2.0f, 0.0f});
    area.IgnoreGameObject(&forgiven);
    area.StopIgnoringObject(&forgiven);
    Ball3D("OtherLayer", {0.0f, 3.0f, 0.0f}).SetLayer(OTHER_LAYER);
    Entity& bare = Ball3D("NoHealth", {0.0f, -3.0f, 0.0f});
    world.Destroy(*bare.GetComponent<Health>());
    Ball3D("HealthOff", {0.0f, 0.0f, 3.0f}).GetComponent<Health>()->SetEnabled(false);
    Ball3D("Target", {0.0f, 0.0f, -3.0f});
    PhysicsSteps(3);

    struct Row {
        const char* name;
        bool damaged;
    };
    const Row rows[] = {
        {"Wielder", false},    {"WielderShield", false}, {"Ignored", false},   {"Forgiven", true},
        {"OtherLayer", false}, {"NoHealth", false},      {"HealthOff", false}, {"Target", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto touches = area.Of(row.name);
        ASSERT_FALSE(touches.empty()) << "the touch step runs for everything inside";
        Entity* entity = world.Find(row.name);
        if (entity == nullptr) {
            entity = wielder.Find(row.name);
        }
        ASSERT_NE(entity, nullptr);
        const Health* health = entity->GetComponent<Health>();
        if (health != nullptr) {
            EXPECT_EQ(health->GetCurrentHealth() < 100, row.damaged);
        } else {
            EXPECT_FALSE(row.damaged);
        }
    }
    EXPECT_EQ(world.Find("Target")->GetComponent<Health>()->GetLastInstigator(), &wielder)
        << "the owner deals the damage";
}

TEST_F(DamageAreaTest, KnockbackPushesAHitBodyAwayOncePerHit) {
    JournalingArea& area = Area3D();
    area.Knockback = KnockbackStyles::AddForce;
    area.KnockbackForce = {10.0f, 2.0f, 0.0f};
    Entity& ball = Ball3D("Ball", {0.0f, 0.0f, 1.0f});
    RigidBody& body = *ball.GetComponent<RigidBody>();
    body.SetMass(2.0f);

    ASSERT_TRUE(StepUntil([&] { return !area.touches.empty(); }, 10));
    // Newton-seconds on 2 kg: 5 units per second away from the area (+z here), 1 upwards.
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); };
    EXPECT_TRUE(near(body.GetVelocity(), {0.0f, 1.0f, 5.0f}));

    // Still inside but invulnerable: no further push while it drifts out.
    PhysicsSteps(10);
    ASSERT_GT(area.Of("Ball").size(), 5u);
    EXPECT_TRUE(near(body.GetVelocity(), {0.0f, 1.0f, 5.0f}));
}

TEST_F(DamageAreaTest, AreaSwitchedOffStopsTouchingAndTouchesAfreshWhenBackOn) {
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "2D" : "3D");
        JournalingArea& area = flat ? Area2D() : Area3D();
        Entity& ball = flat ? Ball2D("Ball", {0.5f, 0.0f}) : Ball3D("Ball", {0.5f, 0.0f, 0.0f});
        Health& health = *ball.GetComponent<Health>();
        PhysicsSteps(5);
        ASSERT_EQ(health.GetCurrentHealth(), 90);

        // A swing ends: the area's collider goes off while the ball is still inside.
        Component* collider = flat ? static_cast<Component*>(area.GetComponent<BoxCollider2D>())
                                   : static_cast<Component*>(area.GetComponent<BoxCollider>());
        collider->SetEnabled(false);
        area.touches.clear();
        PhysicsSteps(40);
        EXPECT_TRUE(area.touches.empty());
        EXPECT_EQ(health.GetCurrentHealth(), 90);

        // The next swing finds it again, and the window of the first hit is long over.
        collider->SetEnabled(true);
        PhysicsSteps(3);
        EXPECT_FALSE(area.touches.empty());
        EXPECT_EQ(health.GetCurrentHealth(), 80);

        world.Destroy(area.GetEntity());
        world.Destroy(ball);
        world.Step();
    }
}

TEST_F(DamageAreaTest, TargetKilledInsideIsNoLongerTouchedAndComesBackFreshWhenRevived) {
    JournalingArea& area = Area3D();
    area.InvincibilityDuration = 0.0f;
    area.DamageCaused = 40;
    Entity& ball = Ball3D("Ball", {0.5f, 0.0f, 0.0f});
    Health& health = *ball.GetComponent<Health>();
    PhysicsSteps(10);

    EXPECT_TRUE(health.IsDead());
    EXPECT_FALSE(ball.IsActiveSelf()) << "deactivated by its death";
    EXPECT_EQ(area.Of("Ball").size(), 3u) << "100 health, 40 a hit: three hits, then gone";

    health.Revive();
    area.touches.clear();
    PhysicsSteps(2);
    ASSERT_FALSE(area.touches.empty());
    EXPECT_EQ(area.touches.front().healthAfter, 60) << "full health again, then the first hit";
}

} // namespace
} // namespace sky::platform
