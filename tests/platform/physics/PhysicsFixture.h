// PhysicsTest: a TestWorld with the physics types registered, builders for the few scenes the
// physics tests need (static boxes, bodies with one collider), stepping by physics steps, and
// ContactLog, a component that writes down every contact callback its entity hears.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/epsilon.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace sky::platform::testing {

// Lines such as "CollisionEnter:Ground" or "TriggerExit:Zone" (the other collider's entity), in
// the order heard; an optional reaction runs after each one is written down.
class ContactLog : public Component {
public:
    std::vector<std::string> lines;
    std::function<void(std::string_view kind, Collider& other)> react;
    // The last Collision heard on enter, copied out (the record itself lives for the callback).
    std::string lastOtherBody;
    std::vector<ContactPoint> lastContacts;
    glm::vec3 lastRelativeVelocity{0.0f};

    void OnCollisionEnter(const Collision& collision) override {
        RigidBody* body = collision.GetRigidBody();
        lastOtherBody = body ? body->GetName() : "";
        lastContacts.assign(collision.GetContacts().begin(), collision.GetContacts().end());
        lastRelativeVelocity = collision.GetRelativeVelocity();
        Note("CollisionEnter", collision.GetCollider());
    }
    void OnCollisionExit(const Collision& collision) override {
        Note("CollisionExit", collision.GetCollider());
    }
    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }

    [[nodiscard]] int Count(std::string_view line) const {
        int count = 0;
        for (const std::string& l : lines) {
            count += l == line ? 1 : 0;
        }
        return count;
    }
    // Lines other than stays, which come every step and drown the rest.
    [[nodiscard]] std::vector<std::string> Changes() const {
        std::vector<std::string> changes;
        for (const std::string& l : lines) {
            if (l.rfind("TriggerStay", 0) != 0) {
                changes.push_back(l);
            }
        }
        return changes;
    }

private:
    void Note(std::string_view kind, Collider& other) {
        lines.push_back(std::string(kind) + ":" + other.GetName());
        if (react) {
            react(kind, other);
        }
    }
};

class PhysicsTest : public sky::testing::TestWorld {
protected:
    PhysicsTest() { RegisterPhysicsTypes(); }

    [[nodiscard]] float Step() const { return world.GetTime().FixedDeltaTime(); }

    // Frames until `steps` more physics steps have run (at 60 frames and 50 steps a second, a
    // frame runs one step or none).
    void StepPhysics(int steps) {
        const double target = world.GetTime().FixedTime() + steps * static_cast<double>(Step()) - 1e-9;
        while (world.GetTime().FixedTime() < target) {
            world.Step();
        }
    }

    Entity& StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
        Entity& entity = world.CreateEntity(name);
        entity.GetTransform().SetPosition(position);
        auto& box = entity.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return entity;
    }

    // The usual floor: 20 x 1 x 20, its top at y = 0.
    Entity& Ground() { return StaticBox("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}); }

    // An entity with a collider of type C first, then a RigidBody (the order a template may have).
    template <class C> RigidBody& Body(const std::string& name, glm::vec3 position) {
        Entity& entity = world.CreateEntity(name);
        entity.GetTransform().SetPosition(position);
        entity.AddComponent<C>();
        return entity.AddComponent<RigidBody>();
    }

    PhysicsWorld& physics = Physics(world);
};

inline ::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

} // namespace sky::platform::testing
