// The least scene a 2D trigger test needs: boxes and circles placed in the x–y plane, bodies on
// them, and a journal component that writes every 2D trigger callback it hears as a line
// ("Area.Enter(Ball)"). Physics steps are counted, not frames: 0.02 s steps in 1/60 s frames.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/TestWorld.h"

namespace sky::platform {

// Every 2D trigger callback heard, in order, from every journal in the scene.
inline std::vector<std::string> journal;

class TriggerJournal : public Component {
public:
    void OnTriggerEnter2D(Collider2D& other) override {
        Note("Enter", other);
        if (onEnter) {
            onEnter(other);
        }
    }
    void OnTriggerStay2D(Collider2D& other) override { Note("Stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("Exit", other); }

    // What the test does from inside the callback.
    std::function<void(Collider2D& other)> onEnter;

private:
    void Note(const char* what, Collider2D& other) {
        journal.push_back(GetName() + "." + what + "(" + other.GetName() + ")");
    }
};

class Physics2DTest : public testing::TestWorld {
protected:
    using Lines = std::vector<std::string>;

    Physics2DTest() { journal.clear(); }

    Entity& Box(const std::string& name, glm::vec2 position, glm::vec2 size, bool trigger = false) {
        Entity& entity = Named(name, position);
        auto& box = entity.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = trigger;
        return entity;
    }

    Entity& Circle(const std::string& name, glm::vec2 position, float radius, bool trigger = false) {
        Entity& entity = Named(name, position);
        auto& circle = entity.AddComponent<CircleCollider2D>();
        circle.radius = radius;
        circle.isTrigger = trigger;
        return entity;
    }

    static Rigidbody2D& Body(Entity& entity, RigidbodyType2D type = RigidbodyType2D::Kinematic,
                             RigidbodySleepMode2D sleep = RigidbodySleepMode2D::NeverSleep) {
        auto& body = entity.AddComponent<Rigidbody2D>();
        body.bodyType = type;
        body.sleepMode = sleep;
        // The body woke when it was added, before its sleep mode was set.
        if (sleep == RigidbodySleepMode2D::StartAsleep) {
            body.Sleep();
        }
        return body;
    }

    static TriggerJournal& Listen(Entity& entity) { return entity.AddComponent<TriggerJournal>(); }

    // The usual melee set-up: a kinematic trigger box that never sleeps, and a static solid
    // circle inside it, both listening.
    struct AreaAndBall {
        Entity& area;
        Entity& ball;
    };
    AreaAndBall AreaWithBallInside() {
        Entity& area = Box("Area", {0.0f, 0.0f}, {2.0f, 1.0f}, true);
        Body(area);
        Listen(area);
        Entity& ball = Circle("Ball", {0.5f, 0.0f}, 0.25f);
        Listen(ball);
        return {area, ball};
    }

    // Runs whole frames until `steps` more physics steps have been taken.
    void PhysicsSteps(int steps) {
        const Time& time = world.GetTime();
        const double target = time.FixedTime() + steps * static_cast<double>(time.FixedDeltaTime());
        while (time.FixedTime() < target - 1e-9) {
            world.Step();
        }
    }

    // The journal lines written since the last call.
    static Lines Take() { return std::exchange(journal, {}); }

    Physics2DWorld& Physics() { return Physics2D(world); }

private:
    Entity& Named(const std::string& name, glm::vec2 position) {
        Entity& entity = world.CreateEntity(name);
        entity.GetTransform().SetPosition({position, 0.0f});
        return entity;
    }
};

} // namespace sky::platform
