// Rigid bodies under Bullet: resting, the four force modes, relative and explosion pushes, moves
// and teleports, kinematic and mass changes at run time, constraints, drag, gravity and sleep.
#include <cmath>

#include "PhysicsFixture.h"

namespace sky::platform::testing {
namespace {

// A body in empty space, free of gravity, so only what a test does to it moves it.
class FloatingBody : public PhysicsTest {
protected:
    // Angular drag is cleared so that a spin set by a test is not slowed by anything else.
    FloatingBody() {
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
    }
    RigidBody& body = Body<SphereCollider>("Ball", {0.0f, 10.0f, 0.0f});
};

// The crate's bottom starts 2.5 above the floor, a fall of about 0.7 seconds, so one second is
// enough to land. The further three seconds let it settle and go to sleep.
TEST_F(PhysicsTest, DroppedBodyComesToRestOnAStaticBoxAndFallsAsleep) {
    Ground();
    RigidBody& crate = Body<BoxCollider>("Crate", {0.0f, 3.0f, 0.0f});
    StepSeconds(1.0);
    EXPECT_LT(crate.GetTransform().GetPosition().y, 1.0f) << "it fell";
    StepSeconds(3.0);
    EXPECT_TRUE(Near(crate.GetTransform().GetPosition(), {0.0f, 0.5f, 0.0f}, 0.01f))
        << "resting on the top face";
    EXPECT_TRUE(Near(crate.GetVelocity(), glm::vec3(0.0f), 0.01f));
    EXPECT_TRUE(crate.IsSleeping());
}

TEST_F(PhysicsTest, EachShapeRestsAtItsOwnHeight) {
    Ground();
    // The shapes stand 3 apart, so they do not touch each other, and all of them fit on the floor,
    // which reaches 10 to each side.
    auto place = [&](const std::string& name, float x) -> Entity& {
        Entity& entity = world.CreateEntity(name);
        entity.GetTransform().SetPosition({x, 3.0f, 0.0f});
        return entity;
    };
    Entity& box = place("Box", -6.0f);
    box.AddComponent<BoxCollider>().SetSize({1.0f, 0.4f, 1.0f});
    Entity& ball = place("Ball", -3.0f);
    ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    Entity& standing = place("Standing", 0.0f);
    standing.AddComponent<CapsuleCollider>().SetHeight(3.0f);
    Entity& lying = place("Lying", 3.0f);
    lying.AddComponent<CapsuleCollider>().SetAxis(CapsuleAxis::Z);
    // Half again as big by scale, and off-centre: the body rests on the shape, not on the entity.
    Entity& scaled = place("Scaled", 6.0f);
    scaled.GetTransform().SetLocalScale(glm::vec3(1.5f));
    scaled.AddComponent<SphereCollider>().SetCenter({0.0f, 1.0f, 0.0f});

    struct Case {
        Entity& entity;
        float restingY;
    };
    // Each height is the distance from the entity's origin to the lowest point of its shape: half
    // of 0.4 for the box, half of 3 for the standing capsule, the radius for the lying one.
    // Scaling by 1.5 makes the last sphere's radius 0.75 and lifts its centre 1.5 above the
    // entity, which therefore rests at -0.75, below the floor's surface.
    const Case cases[] = {{box, 0.2f}, {ball, 0.3f}, {standing, 1.5f}, {lying, 0.5f}, {scaled, 0.75f - 1.5f}};
    for (const Case& c : cases) {
        // The bodies come after their colliders have been sized, turned and scaled, so this also
        // checks that a new body takes up the shape as it already is.
        RigidBody& body = c.entity.AddComponent<RigidBody>();
        // Tipping over would change the height: only falling is tested.
        body.SetConstraints(RigidBodyConstraints::FreezeRotation);
    }
    StepSeconds(3.0);
    for (const Case& c : cases) {
        EXPECT_NEAR(c.entity.GetTransform().GetPosition().y, c.restingY, 0.01f) << c.entity.GetName();
    }
}

TEST_F(FloatingBody, EachForceModeChangesVelocityByItsOwnRule) {
    body.SetMass(2.0f);
    const glm::vec3 push{3.0f, 0.0f, -4.0f};
    struct Case {
        ForceMode mode;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {ForceMode::Force, push / 2.0f * Step()},
        {ForceMode::Impulse, push / 2.0f},
        {ForceMode::Acceleration, push * Step()},
        {ForceMode::VelocityChange, push},
    };
    for (const Case& c : cases) {
        // Cases share one body, so each has to start from rest or it would inherit the speed of
        // the one before.
        body.SetVelocity(glm::vec3(0.0f));
        body.AddForce(push, c.mode);
        StepPhysics(1);
        EXPECT_TRUE(Near(body.GetVelocity(), c.expected, 1e-5f)) << "mode " << static_cast<int>(c.mode);
        // With no gravity or drag, a second step must leave the velocity as it was; a force still
        // stored would add its share again.
        StepPhysics(1);
        EXPECT_TRUE(Near(body.GetVelocity(), c.expected, 1e-5f)) << "a force acts for one step only";
    }
}

// Compares the two modes with each other, so the result holds for whatever mass the body has.
TEST_F(FloatingBody, ForceOverOneStepIsTheImpulseScaledByTheStepLength) {
    body.AddForce({0.0f, 0.0f, 10.0f}, ForceMode::Impulse);
    StepPhysics(1);
    const float byImpulse = body.GetVelocity().z;
    body.SetVelocity(glm::vec3(0.0f));
    body.AddForce({0.0f, 0.0f, 10.0f}, ForceMode::Force);
    StepPhysics(1);
    EXPECT_FLOAT_EQ(body.GetVelocity().z, byImpulse * Step());
}

TEST_F(FloatingBody, ARelativeForceActsAlongTheBodysOwnAxes) {
    // Turned a quarter about y: its forward (+z) is world +x.
    body.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    // The turn was made on the transform; the step hands it to the body before a force is applied
    // along the body's axes.
    StepPhysics(1);
    body.AddRelativeForce({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    // No step runs between the push and this check: a velocity change shows in the body at once.
    EXPECT_TRUE(Near(body.GetVelocity(), {5.0f, 0.0f, 0.0f}, 1e-4f));
    body.AddForce({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    EXPECT_TRUE(Near(body.GetVelocity(), {5.0f, 0.0f, 5.0f}, 1e-4f)) << "AddForce stays in world axes";
}

// The push falls off in a straight line, 10 * (1 - distance / 8): 7.5 at 2, 5 at 4 and nothing
// from 8 on. The first case stays just off the centre, where a push still has a direction; its
// exact value is 9.9875, hence the wider tolerance.
TEST_F(FloatingBody, ExplosionPushIsFullAtTheCentreHalfAtHalfTheReachAndNothingBeyond) {
    const glm::vec3 ball = body.GetWorldCenterOfMass();
    struct Case {
        float distance;
        float expectedSpeed;
        float tolerance;
    };
    // Strength 10, reach 8, centre along -x from the ball: the push points along +x.
    const Case cases[] = {
        {0.01f, 10.0f, 0.02f}, {2.0f, 7.5f, 1e-4f}, {4.0f, 5.0f, 1e-4f},
        {8.0f, 0.0f, 1e-6f},   {9.0f, 0.0f, 1e-6f},
    };
    // No step runs in this loop, so the ball stays where it was measured and each distance remains
    // exact.
    for (const Case& c : cases) {
        body.SetVelocity(glm::vec3(0.0f));
        body.AddExplosionForce(10.0f, ball - glm::vec3(c.distance, 0.0f, 0.0f), 8.0f, 0.0f,
                               ForceMode::VelocityChange);
        EXPECT_TRUE(Near(body.GetVelocity(), {c.expectedSpeed, 0.0f, 0.0f}, c.tolerance))
            << "at " << c.distance;
    }
}

TEST_F(FloatingBody, UpwardsModifierTiltsThePushUpAndKeepsItsStrength) {
    const glm::vec3 ball = body.GetWorldCenterOfMass();
    // Level with the ball, 4 to the side: half strength; lowered by 4, the push leans 45 degrees up.
    body.AddExplosionForce(10.0f, ball - glm::vec3(4.0f, 0.0f, 0.0f), 8.0f, 4.0f, ForceMode::VelocityChange);
    const glm::vec3 velocity = body.GetVelocity();
    EXPECT_NEAR(glm::length(velocity), 5.0f, 1e-3f);
    EXPECT_TRUE(Near(glm::normalize(velocity), glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)), 1e-4f));
}

TEST_F(FloatingBody, ExplosionForceModeDependsOnMassAndTheStep) {
    // Half strength (100 at half the reach of 2) on 4 kg: as a force over one step, as an impulse.
    body.SetMass(4.0f);
    // The mode is left out here, and the expected value shows that the default is Force: 50 / 4 *
    // 0.02 = 0.25.
    body.AddExplosionForce(100.0f, body.GetWorldCenterOfMass() - glm::vec3(1.0f, 0.0f, 0.0f), 2.0f);
    StepPhysics(1);
    EXPECT_NEAR(body.GetVelocity().x, 50.0f / 4.0f * Step(), 1e-4f);
    body.SetVelocity(glm::vec3(0.0f));
    // The ball moved during the step above, so the centre is worked out afresh to keep it exactly
    // 1 away. An impulse needs no step before it can be read: 50 / 4 = 12.5.
    body.AddExplosionForce(100.0f, body.GetWorldCenterOfMass() - glm::vec3(1.0f, 0.0f, 0.0f), 2.0f, 0.0f,
                           ForceMode::Impulse);
    EXPECT_NEAR(body.GetVelocity().x, 50.0f / 4.0f, 1e-4f);
}

// Requests are held until the next step, and a later one replaces an earlier one instead of adding
// to it. The body here is dynamic, so this is not limited to kinematic ones.
TEST_F(FloatingBody, MovePositionWaitsForTheStepAndTheLastRequestWins) {
    body.MovePosition({5.0f, 10.0f, 0.0f});
    body.MovePosition({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(Near(body.GetPosition(), {0.0f, 10.0f, 0.0f}, 1e-5f)) << "nothing moves before the step";
    StepPhysics(1);
    EXPECT_TRUE(Near(body.GetPosition(), {1.0f, 2.0f, 3.0f}, 1e-5f));
    EXPECT_TRUE(Near(body.GetTransform().GetPosition(), {1.0f, 2.0f, 3.0f}, 1e-5f));

    body.MoveRotation(QuatFromEuler({0.0f, 45.0f, 0.0f}));
    body.MoveRotation(QuatFromEuler({0.0f, 90.0f, 0.0f}));
    StepPhysics(1);
    // A quarter turn about y takes forward from +z to +x. If the first request had won, or both
    // had been added, forward would point elsewhere.
    EXPECT_TRUE(Near(body.GetTransform().Forward(), {1.0f, 0.0f, 0.0f}, 1e-4f));
    EXPECT_TRUE(Near(body.GetPosition(), {1.0f, 2.0f, 3.0f}, 1e-5f)) << "a turn alone keeps the position";
}

TEST_F(PhysicsTest, KinematicMovePositionPushesDynamicBodiesInTheWay) {
    RigidBody& pusher = Body<BoxCollider>("Pusher", {0.0f, 0.0f, 0.0f});
    pusher.SetKinematic(true);
    RigidBody& crate = Body<BoxCollider>("Crate", {1.5f, 0.0f, 0.0f});
    crate.SetUseGravity(false);
    for (int i = 1; i <= 25; ++i) {
        // Each target is counted from the start rather than from the current position, so the 25th
        // request is 2.5 exactly as checked below.
        pusher.MovePosition({0.1f * i, 0.0f, 0.0f});
        StepPhysics(1);
    }
    EXPECT_TRUE(Near(pusher.GetTransform().GetPosition(), {2.5f, 0.0f, 0.0f}, 1e-4f))
        << "the transform follows";
    EXPECT_GT(crate.GetPosition().x, 3.4f) << "pushed ahead of the pusher";
    EXPECT_GT(crate.GetVelocity().x, 0.0f);
}

// A teleport replaces the position but not the motion: the ball must go on falling from its new
// place at the speed it had.
TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    RigidBody& ball = Body<SphereCollider>("Ball", {0.0f, 10.0f, 0.0f});
    StepSeconds(0.5);
    const float falling = ball.GetVelocity().y;
    ASSERT_LT(falling, -3.0f);
    ball.GetTransform().SetPosition({7.0f, 50.0f, 0.0f});
    StepPhysics(1);
    EXPECT_NEAR(ball.GetPosition().x, 7.0f, 1e-5f);
    // The step adds gravity to the velocity first and then moves by the new velocity. Falling at
    // about 4.9, the ball drops roughly 0.1 in this step.
    EXPECT_NEAR(ball.GetPosition().y, 50.0f + (falling - 9.81f * Step()) * Step(), 1e-3f);

    // A parent's move carries a child body along too.
    Entity& carrier = world.CreateEntity("Carrier");
    ball.GetTransform().SetParent(&carrier.GetTransform());
    carrier.GetTransform().SetPosition({0.0f, 0.0f, 100.0f});
    StepPhysics(1);
    // The ball had no motion along z and gravity pulls along y, so all of the 100 comes from the
    // carrier.
    EXPECT_NEAR(ball.GetPosition().z, 100.0f, 1e-3f);
}

// No step runs here, so body, transform and centre of mass must agree as soon as the call returns.
// The centre of mass equals the position because the sphere is centred on its entity.
TEST_F(PhysicsTest, RigidBodySetPositionMovesBodyAndTransformAtOnce) {
    RigidBody& ball = Body<SphereCollider>("Ball", {0.0f, 10.0f, 0.0f});
    ball.SetPosition({3.0f, 4.0f, 5.0f});
    EXPECT_TRUE(Near(ball.GetPosition(), {3.0f, 4.0f, 5.0f}, 1e-5f));
    EXPECT_TRUE(Near(ball.GetTransform().GetPosition(), {3.0f, 4.0f, 5.0f}, 1e-5f));
    EXPECT_TRUE(Near(ball.GetWorldCenterOfMass(), {3.0f, 4.0f, 5.0f}, 1e-5f));
}

// Switches a body from kinematic to dynamic and back, checking each time that the change takes
// effect within the call and not at the next step.
TEST_F(PhysicsTest, SwitchingKinematicAtRunTimeHoldsTheBodyAndReleasesIt) {
    RigidBody& part = Body<BoxCollider>("Arm", {0.0f, 10.0f, 0.0f});
    part.SetKinematic(true);
    StepSeconds(1.0);
    EXPECT_TRUE(Near(part.GetPosition(), {0.0f, 10.0f, 0.0f}, 1e-5f))
        << "kinematic: gravity does not pull it";

    part.SetKinematic(false);
    // The push comes before any step, so the body must have its mass back by the time the switch
    // returns. A gain of 50 from an impulse of 50 means a mass of 1.
    part.AddForce({0.0f, 0.0f, 50.0f}, ForceMode::Impulse);
    EXPECT_NEAR(part.GetVelocity().z, 50.0f, 1e-4f) << "the push right after the switch counts";
    StepSeconds(0.5);
    // Half a second of falling covers a little over 1.2, which takes the body below 9.
    EXPECT_LT(part.GetPosition().y, 9.0f) << "dynamic again: it falls";

    part.SetKinematic(true);
    // Turning kinematic drops the velocity; the body was falling and flying along z a moment
    // before.
    EXPECT_TRUE(Near(part.GetVelocity(), glm::vec3(0.0f), 1e-6f));
    const glm::vec3 held = part.GetPosition();
    part.AddForce({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    StepSeconds(0.5);
    EXPECT_TRUE(Near(part.GetPosition(), held, 1e-5f)) << "forces do not move a kinematic body";
}

// The same impulse of 10 gives a speed of 10 at the starting mass of 1, and 10 / 5 = 2 after the
// change. The velocity is cleared in between so that the second reading is not added to the first.
TEST_F(FloatingBody, ChangingMassChangesTheResponseToTheSameImpulse) {
    body.AddForce({0.0f, 0.0f, 10.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body.GetVelocity().z, 10.0f, 1e-5f);
    body.SetMass(5.0f);
    body.SetVelocity(glm::vec3(0.0f));
    body.AddForce({0.0f, 0.0f, 10.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body.GetVelocity().z, 2.0f, 1e-5f);
}

TEST_F(FloatingBody, InvalidSettingsAreRefusedWithAnErrorAndChangeNothing) {
    body.SetMass(3.0f);
    body.SetMass(0.0f);
    body.SetMass(-1.0f);
    // A NaN compares false with everything, so a check written as mass <= 0 would let it through;
    // it has to be refused like the others.
    body.SetMass(std::nanf(""));
    body.SetDrag(-2.0f);
    EXPECT_EQ(body.GetMass(), 3.0f);
    EXPECT_EQ(body.GetDrag(), 0.0f);
    // Three masses and one drag are refused, one error each. The first call, with a mass of 3, is
    // valid and logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("PHYSICS: [Ball] mass must be above 0"));
}

TEST_F(FloatingBody, FrozenAxesNeitherMoveNorTurn) {
    body.SetConstraints(RigidBodyConstraints::FreezePositionX | RigidBodyConstraints::FreezeRotation);
    body.SetUseGravity(true);
    // The push has equal parts along the frozen x and the free z, so one call shows both: x stays
    // at 0 while z travels about 5 in half a second.
    body.AddForce({10.0f, 0.0f, 10.0f}, ForceMode::VelocityChange);
    body.SetAngularVelocity({1.0f, 2.0f, 3.0f});
    StepSeconds(0.5);
    EXPECT_NEAR(body.GetPosition().x, 0.0f, 1e-6f);
    EXPECT_GT(body.GetPosition().z, 4.0f);
    EXPECT_LT(body.GetPosition().y, 10.0f) << "y is free: gravity pulls";
    EXPECT_TRUE(Near(body.GetAngularVelocity(), glm::vec3(0.0f), 1e-6f));

    // The body is still moving along z and falling when everything is frozen, so this checks that
    // freezing stops existing motion and does not just block new pushes.
    body.SetConstraints(RigidBodyConstraints::FreezeAll);
    const glm::vec3 held = body.GetPosition();
    StepSeconds(0.5);
    EXPECT_TRUE(Near(body.GetPosition(), held, 1e-6f));
}

// Fifty steps make one second, so 10 fades to 10 * e^-2, about 1.353. Taking off drag * step each
// time, a factor of 0.96, would give about 1.299 and fail the tolerance.
TEST_F(FloatingBody, DragFadesVelocityByEToTheMinusDragEachSecond) {
    body.SetDrag(2.0f);
    body.SetVelocity({0.0f, 0.0f, 10.0f});
    StepPhysics(50);
    EXPECT_NEAR(body.GetVelocity().z, 10.0f * std::exp(-2.0f), 1e-3f);
}

TEST_F(FloatingBody, GravityCanBeSwitchedOnAndTheWorldsGravityChanged) {
    StepSeconds(0.5);
    EXPECT_TRUE(Near(body.GetPosition(), {0.0f, 10.0f, 0.0f}, 1e-6f));
    body.SetUseGravity(true);
    // Gravity changes after the body was made, and the body must follow the new value. Ten steps
    // of 0.02 s at 5 give a speed of 1 along z, and the zero in y shows that the old downward pull
    // is gone.
    physics.SetGravity({0.0f, 0.0f, 5.0f});
    StepPhysics(10);
    EXPECT_TRUE(Near(body.GetVelocity(), {0.0f, 0.0f, 5.0f * 10 * Step()}, 1e-4f));
}

// Sleep takes hold at once, even in mid-air: the ball hangs at 10 although gravity applies to it,
// and falls only after it is woken.
TEST_F(PhysicsTest, SleepingBodyStaysPutUntilWokenOrPushed) {
    RigidBody& ball = Body<SphereCollider>("Ball", {0.0f, 10.0f, 0.0f});
    ball.Sleep();
    StepSeconds(0.5);
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_TRUE(Near(ball.GetPosition(), {0.0f, 10.0f, 0.0f}, 1e-6f));
    ball.WakeUp();
    StepSeconds(0.5);
    EXPECT_FALSE(ball.IsSleeping());
    EXPECT_LT(ball.GetPosition().y, 9.0f);

    ball.Sleep();
    ball.AddForce({1.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // Checked without a step, so the push itself has to wake the body.
    EXPECT_FALSE(ball.IsSleeping()) << "a push wakes it";
}

// A sleeping body is not moved by the simulation, so the crate falls only if switching off its
// support wakes it. It rests with its centre at 0.6 on the shelf's top at 0.1, and half a second
// of falling takes it well below 0.
TEST_F(PhysicsTest, BodyOnAColliderThatGoesAwayWakesAndFalls) {
    Entity& shelf = StaticBox("Shelf", {0.0f, 0.0f, 0.0f}, {2.0f, 0.2f, 2.0f});
    RigidBody& crate = Body<BoxCollider>("Crate", {0.0f, 0.7f, 0.0f});
    StepSeconds(4.0);
    // Without this the test could pass with a crate that was still awake and needed no waking.
    ASSERT_TRUE(crate.IsSleeping());
    shelf.SetActive(false);
    StepSeconds(0.5);
    EXPECT_LT(crate.GetPosition().y, 0.0f);
}

} // namespace
} // namespace sky::platform::testing
