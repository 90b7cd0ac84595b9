// The parachute body: the falling drag within a check period and the wait after the body starts
// to sink, the rocking swings from one second after activation, the settling when it rises, the
// model facing the motion, and what StopChecking and a missing body leave alone.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Maths.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "support/Tolerance.h"
#include "targets/SlowDownRgb.h"

namespace sky::targets {
namespace {

using platform::Entity;
using platform::QuatFromEuler;

using sky::testing::DegreesBetween;

// Bomb (sphere, body) > Model > Canopy; the component is added last, with the model set, so the
// entity's activation and start-up run as in a scene.
class SlowDownRgbTest : public testing::TestWorld {
protected:
    SlowDownRgbTest() {
        (void)platform::Physics(world);
        bomb.GetTransform().SetPosition({0.0f, 50.0f, 0.0f});
        bomb.AddComponent<platform::SphereCollider>();
        body = &bomb.AddComponent<platform::RigidBody>();
        body->SetAngularDrag(0.0f);
        // As the content builds it: the canopy lies flat over the model.
        canopy.GetTransform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    }

    SlowDownRgb& Attach() {
        bomb.SetActive(false);
        auto& slow = bomb.AddComponent<SlowDownRgb>();
        slow.modelTrans = &model.GetTransform();
        bomb.SetActive(true);
        return slow;
    }

    // The canopy's turn away from (-90, yaw, 0), in degrees.
    [[nodiscard]] float CanopyOffFrom(float yaw) const {
        return DegreesBetween(canopy.GetTransform().GetLocalRotation(), QuatFromEuler({-90.0f, yaw, 0.0f}));
    }

    Entity& bomb = world.CreateEntity("Bomb");
    Entity& model = bomb.CreateChild("Model");
    Entity& canopy = model.CreateChild("Canopy");
    platform::RigidBody* body = nullptr;
};

TEST_F(SlowDownRgbTest, ABodyDroppedFromRestDriftsWithDragTenAndRocksFromOneSecondOn) {
    SlowDownRgb& slow = Attach();
    EXPECT_TRUE(slow.isFalling) << "activation starts the rocking whatever the motion";

    // It sinks from the first physics step; the falling drag comes at most a check period (20
    // frames) and the 0.1 s wait later, counted from the frame of the first step.
    ASSERT_TRUE(StepUntil([&] { return body->GetVelocity().y < 0.0f; }, 5));
    const std::int64_t sinking = Frame();
    ASSERT_TRUE(StepUntil([&] { return body->GetDrag() == 10.0f; }, 40));
    EXPECT_LE(Frame() - sinking, 20 + 6 + 1);
    EXPECT_TRUE(slow.isFalling);

    // The model faces straight down along the fall.
    EXPECT_LT(glm::length(model.GetTransform().Forward() - glm::vec3(0.0f, -1.0f, 0.0f)), 1e-3f);

    // Each swing takes 0.5 s and the next starts 0.501 s after it: the canopy rests on each
    // angle at the end of its swing.
    struct Swing {
        std::int64_t frame;
        float yaw;
    };
    const Swing swings[] = {{59, 0.0f}, {90, -14.0f}, {121, 0.0f}, {152, 14.0f}, {183, 0.0f}, {214, -14.0f}};
    for (const Swing& swing : swings) {
        SCOPED_TRACE(swing.frame);
        StepFrames(static_cast<int>(swing.frame - Frame()));
        EXPECT_LT(CanopyOffFrom(swing.yaw), 0.05f);
    }
    EXPECT_EQ(slow.PointA.y, -14.0f);
}

TEST_F(SlowDownRgbTest, ARisingBodyGetsTheRisingDragBackAndTheCanopySettlesToZero) {
    SlowDownRgb& slow = Attach();
    ASSERT_TRUE(StepUntil([&] { return body->GetDrag() == 10.0f; }, 40));
    StepFrames(100 - static_cast<int>(Frame()));
    body->SetVelocity({0.0f, 30.0f, 0.0f});

    // The next check (at most 20 frames on) sees it rise.
    ASSERT_TRUE(StepUntil([&] { return body->GetDrag() == 0.0f; }, 21));
    EXPECT_FALSE(slow.isFalling);
    // The swing under way ends, the next step turns the canopy back to 0 over 0.5 s and ends.
    StepSeconds(1.1);
    EXPECT_LT(CanopyOffFrom(0.0f), 0.05f);
    EXPECT_FALSE(slow.rotating);
    EXPECT_EQ(slow.PointA.y, 0.0f);
}

TEST_F(SlowDownRgbTest, ABodyThrownUpwardsAtActivationStopsRockingAtTheFirstCheck) {
    body->SetUseGravity(false);
    SlowDownRgb& slow = Attach();
    body->SetVelocity({0.0f, 5.0f, 0.0f});
    StepFrames(22);
    EXPECT_FALSE(slow.isFalling) << "its drag already was the rising one";
    StepSeconds(1.6);
    EXPECT_FALSE(slow.rotating);
    EXPECT_LT(CanopyOffFrom(0.0f), 0.05f);
}

TEST_F(SlowDownRgbTest, StopCheckingFreezesTheDragWithinOnePeriodAndABodyAtRestKeepsItsModel) {
    body->SetUseGravity(false);
    SlowDownRgb& slow = Attach();
    model.GetTransform().SetRotation(QuatFromEuler({0.0f, 30.0f, 0.0f}));
    StepFrames(30);
    EXPECT_LT(DegreesBetween(model.GetTransform().GetRotation(), QuatFromEuler({0.0f, 30.0f, 0.0f})), 1e-3f)
        << "no velocity, no direction to face";

    slow.StopChecking();
    StepFrames(21);
    body->SetUseGravity(true);
    StepSeconds(1.0);
    EXPECT_LT(body->GetVelocity().y, -1.0f);
    EXPECT_EQ(body->GetDrag(), 0.0f);
    EXPECT_TRUE(slow.isFalling) << "the rocking carries on until the flag is cleared";
    EXPECT_TRUE(slow.rotating);
}

TEST_F(SlowDownRgbTest, WithoutABodyItOnlyRocks) {
    world.Destroy(*body);
    StepFrames(1);
    SlowDownRgb& slow = Attach();
    StepFrames(90 - static_cast<int>(Frame()) + 1);
    EXPECT_TRUE(slow.isFalling);
    EXPECT_LT(CanopyOffFrom(-14.0f), 0.5f);
}

} // namespace
} // namespace sky::targets
