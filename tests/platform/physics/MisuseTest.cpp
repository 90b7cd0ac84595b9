// Handing physics a NaN or an infinity is a bug in the caller. Where asserts are on (the
// sanitiser build) it stops the program at the call; a release build ignores the call and the
// simulation carries on with sane numbers, which the other physics tests rely on.
#include <limits>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterController.h"

namespace sky::platform::testing {
namespace {

class NonFiniteInput : public PhysicsTest {
protected:
    static constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    RigidBody& body = Body<BoxCollider>("Crate", {0.0f, 1.0f, 0.0f});
};

#ifndef NDEBUG

using NonFiniteInputDeathTest = NonFiniteInput;

TEST_F(NonFiniteInputDeathTest, StopsAtTheCallThatPassesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const glm::vec3 bad(0.0f, NaN, 0.0f);
    const glm::vec3 far(Infinity, 0.0f, 0.0f);
    EXPECT_DEATH(body.SetVelocity(bad), "velocity must be finite");
    EXPECT_DEATH(body.SetAngularVelocity(far), "angular velocity must be finite");
    EXPECT_DEATH(body.SetPosition(far), "position must be finite");
    EXPECT_DEATH(body.MovePosition(bad), "position must be finite");
    EXPECT_DEATH(body.AddForce(bad, ForceMode::Impulse), "force must be finite");
    EXPECT_DEATH(body.GetEntity().GetComponent<BoxCollider>()->SetCenter(far), "centre must be finite");

    Entity& walker = world.CreateEntity("Walker");
    walker.GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    auto& controller = walker.AddComponent<CharacterController>();
    EXPECT_DEATH(controller.Move(bad), "motion must be finite");
}

#else

TEST_F(NonFiniteInput, IsIgnoredWhereAssertsAreOff) {
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.SetVelocity({NaN, 0.0f, 0.0f});
    body.SetPosition({Infinity, 0.0f, 0.0f});
    body.AddForce({0.0f, NaN, 0.0f}, ForceMode::Impulse);
    EXPECT_TRUE(Near(body.GetVelocity(), {1.0f, 0.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(Near(body.GetPosition(), {0.0f, 1.0f, 0.0f}, 1e-6f));
    StepPhysics(1);
    EXPECT_TRUE(IsFinite(body.GetPosition()));
    EXPECT_TRUE(IsFinite(body.GetVelocity()));
}

#endif

} // namespace
} // namespace sky::platform::testing
