// Who hears which 2D trigger callback, and when: enter, stay and exit over a pair's life, the
// body and trigger rule, bodies on parents, colliders that leave, changes made from inside a
// callback, layers and sleeping bodies.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "Physics2DFixture.h"

namespace sky::platform {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST_F(Physics2DTest, ABoxAndACircleThatMeetReportEnterOnceStayWhileTheyOverlapAndExitOnce) {
    Entity& area = Box("Area", {0.0f, 0.0f}, {2.0f, 1.0f}, true);
    Body(area);
    Listen(area);
    Entity& ball = Circle("Ball", {-3.0f, 0.0f}, 0.25f);
    Listen(ball);
    const auto& areaCollider = *area.GetComponent<BoxCollider2D>();
    const auto& ballCollider = *ball.GetComponent<CircleCollider2D>();

    struct Row {
        float ballX;
        Lines heard;
        bool touching;
    };
    const Row rows[] = {
        {-3.0f, {}, false},
        {-1.5f, {}, false},
        {-1.0f, {"Area.Enter(Ball)", "Ball.Enter(Area)"}, true},
        {0.0f, {"Area.Stay(Ball)", "Ball.Stay(Area)"}, true},
        {1.0f, {"Area.Stay(Ball)", "Ball.Stay(Area)"}, true},
        {1.5f, {"Area.Exit(Ball)", "Ball.Exit(Area)"}, false},
        {3.0f, {}, false},
        {0.5f, {"Area.Enter(Ball)", "Ball.Enter(Area)"}, true},
    };
    for (const Row& row : rows) {
        ball.GetTransform().SetPosition({row.ballX, 0.0f, 0.0f});
        PhysicsSteps(1);
        EXPECT_EQ(Take(), row.heard) << "ball at x = " << row.ballX;
        EXPECT_EQ(Physics().IsTouching(areaCollider, ballCollider), row.touching)
            << "ball at x = " << row.ballX;
    }
}

TEST_F(Physics2DTest, FramesWithoutAPhysicsStepReportNothingAndStayComesOncePerStep) {
    AreaWithBallInside();
    PhysicsSteps(1);
    ASSERT_EQ(Take(), (Lines{"Area.Enter(Ball)", "Ball.Enter(Area)"}));
    // 0.2 s of frames is 10 physics steps of 0.02 s in 12 frames.
    StepSeconds(0.2);
    const Lines heard = Take();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Area.Stay(Ball)"), 10);
    EXPECT_EQ(heard.size(), 20u);
}

// A pair reacts only with a trigger on one side and a moving (dynamic or kinematic) body on one
// side; a Static body counts as none.
TEST_F(Physics2DTest, APairReactsOnlyWithATriggerAndAMovingBody) {
    using Type = RigidbodyType2D;
    struct Side {
        bool trigger;
        std::optional<Type> body;
    };
    struct Row {
        const char* name;
        Side a;
        Side b;
        bool reacts;
    };
    const Row rows[] = {
        {"kinematic trigger, static solid", {true, Type::Kinematic}, {false, {}}, true},
        {"static trigger, dynamic solid", {true, {}}, {false, Type::Dynamic}, true},
        {"two triggers with bodies", {true, Type::Kinematic}, {true, Type::Dynamic}, true},
        {"trigger on a Static body, kinematic solid", {true, Type::Static}, {false, Type::Kinematic}, true},
        {"two triggers without bodies", {true, {}}, {true, {}}, false},
        {"two solids with moving bodies", {false, Type::Dynamic}, {false, Type::Kinematic}, false},
        {"trigger on a Static body, static solid", {true, Type::Static}, {false, {}}, false},
        {"two triggers on Static bodies", {true, Type::Static}, {true, Type::Static}, false},
    };
    for (const Row& row : rows) {
        Entity& a = Box("A", {0.0f, 0.0f}, {1.0f, 1.0f}, row.a.trigger);
        Entity& b = Circle("B", {0.3f, 0.0f}, 0.5f, row.b.trigger);
        for (auto [entity, side] : {std::pair{&a, row.a}, std::pair{&b, row.b}}) {
            Listen(*entity);
            if (side.body) {
                Body(*entity, *side.body);
            }
        }
        PhysicsSteps(2);
        const Lines expected =
            row.reacts ? Lines{"A.Enter(B)", "B.Enter(A)", "A.Stay(B)", "B.Stay(A)"} : Lines{};
        EXPECT_EQ(Take(), expected) << row.name;
        world.Destroy(a);
        world.Destroy(b);
        world.Step();
    }
}

// A thrower with a melee area in its hand, a shield on its own body, and a blade on a body of its
// own below the thrower's.
TEST_F(Physics2DTest, CollidersOnChildrenReportAsTheNearestBodyAboveThem) {
    const auto child = [](Entity& parent, const char* name, glm::vec2 local) -> Entity& {
        Entity& entity = parent.CreateChild(name);
        entity.GetTransform().SetLocalPosition({local, 0.0f});
        Listen(entity);
        return entity;
    };
    Entity& player = world.CreateEntity("Player");
    const Rigidbody2D& playerBody = Body(player);
    Listen(player);
    Entity& hand = child(player, "Hand", {1.0f, 0.0f});
    Entity& area = child(hand, "Area", {0.0f, 0.0f});
    area.AddComponent<BoxCollider2D>().isTrigger = true;
    // Inside the area, but part of the same body: the two never meet.
    child(player, "Shield", {1.0f, 0.0f}).AddComponent<CircleCollider2D>().radius = 0.3f;
    Entity& mount = child(player, "Mount", {0.0f, 0.0f});
    const Rigidbody2D& mountBody = Body(mount);
    Entity& blade = child(mount, "Blade", {1.0f, 1.8f});
    blade.AddComponent<BoxCollider2D>().isTrigger = true;
    // Touches the area (below it) and the blade (above it).
    Listen(Circle("Ball", {1.0f, 0.9f}, 0.5f));

    EXPECT_EQ(area.GetComponent<Collider2D>()->GetAttachedRigidbody(), &playerBody);
    EXPECT_EQ(blade.GetComponent<Collider2D>()->GetAttachedRigidbody(), &mountBody);
    PhysicsSteps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Area.Enter(Ball)", "Player.Enter(Ball)", "Ball.Enter(Area)",
                                             "Blade.Enter(Ball)", "Mount.Enter(Ball)", "Ball.Enter(Blade)"))
        << "the hand has neither collider nor body, and the blade reports through its own body only";
}

struct Scene {
    Entity& area;
    Entity& ball;
};

// Ways for the ball or the area to leave the 2D world while they overlap, and to come back.
struct LeaveCase {
    const char* name;
    std::function<void(World&, Scene)> leave;
    std::function<void(World&, Scene)> comeBack;
};

TEST_F(Physics2DTest, ACollidingPartyThatLeavesReportsNothingMoreNotEvenAnExit) {
    const LeaveCase cases[] = {
        {"ball collider switched off",
         [](World&, Scene s) { s.ball.GetComponent<Collider2D>()->SetEnabled(false); },
         [](World&, Scene s) { s.ball.GetComponent<Collider2D>()->SetEnabled(true); }},
        {"area deactivated", [](World&, Scene s) { s.area.SetActive(false); },
         [](World&, Scene s) { s.area.SetActive(true); }},
        {"area body not simulated",
         [](World&, Scene s) { s.area.GetComponent<Rigidbody2D>()->simulated = false; },
         [](World&, Scene s) { s.area.GetComponent<Rigidbody2D>()->simulated = true; }},
        {"area body switched off",
         [](World&, Scene s) { s.area.GetComponent<Rigidbody2D>()->SetEnabled(false); },
         [](World&, Scene s) { s.area.GetComponent<Rigidbody2D>()->SetEnabled(true); }},
        {"ball destroyed", [](World& w, Scene s) { w.Destroy(s.ball); }, nullptr},
    };
    for (const LeaveCase& leaving : cases) {
        auto [area, ball] = AreaWithBallInside();
        const Scene scene{area, ball};
        PhysicsSteps(2);
        ASSERT_EQ(Take().size(), 4u) << leaving.name;

        leaving.leave(world, scene);
        PhysicsSteps(3);
        EXPECT_THAT(Take(), IsEmpty()) << leaving.name;
        EXPECT_EQ(Physics().ContactCount(), 0u) << leaving.name;

        if (leaving.comeBack) {
            leaving.comeBack(world, scene);
            PhysicsSteps(1);
            // The one that came back joined last, so it may hear first.
            EXPECT_THAT(Take(), UnorderedElementsAre("Area.Enter(Ball)", "Ball.Enter(Area)"))
                << leaving.name << ": back again";
            world.Destroy(ball);
        }
        world.Destroy(area);
        PhysicsSteps(1);
        EXPECT_EQ(Physics().ColliderCount(), 0u) << leaving.name;
    }
}

TEST_F(Physics2DTest, AColliderSwitchedOffAndOnWithinOneFrameStartsAfreshWithAnEnter) {
    auto [area, ball] = AreaWithBallInside();
    PhysicsSteps(2);
    Take();
    auto* collider = ball.GetComponent<Collider2D>();
    collider->SetEnabled(false);
    collider->SetEnabled(true);
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Lines{"Area.Enter(Ball)", "Ball.Enter(Area)"}));
}

TEST_F(Physics2DTest, DestroyingOrDeactivatingFromInsideACallbackIsSafeAndSilencesWhatWasTakenOut) {
    Entity& area = Box("Area", {0.0f, 0.0f}, {4.0f, 4.0f}, true);
    Body(area);
    Entity& first = Circle("First", {-1.0f, 0.0f}, 0.25f);
    Entity& second = Circle("Second", {1.0f, 0.0f}, 0.25f);
    Entity& third = Circle("Third", {0.0f, 1.0f}, 0.25f);
    for (Entity* ball : {&first, &second, &third}) {
        Listen(*ball);
    }
    // The first touch clears the area: one ball destroyed, one switched off, the area itself
    // destroyed. None of them hears anything after that, in this step or later.
    Listen(area).onEnter = [&](Collider2D&) {
        world.Destroy(first);
        third.SetActive(false);
        world.Destroy(area);
    };
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Lines{"Area.Enter(First)"}));
    PhysicsSteps(3);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(Physics().ColliderCount(), 1u) << "only the second ball is left in the 2D world";
}

TEST_F(Physics2DTest, AColliderAddedInsideACallbackJoinsFromTheNextStep) {
    Entity& area = Box("Area", {0.0f, 0.0f}, {4.0f, 4.0f}, true);
    Body(area);
    Listen(Circle("Ball", {0.0f, 0.0f}, 0.25f));
    Listen(area).onEnter = [&](Collider2D& other) {
        if (other.GetName() == "Ball") {
            Listen(Circle("Spawned", {1.0f, 1.0f}, 0.25f));
        }
    };
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Lines{"Area.Enter(Ball)", "Ball.Enter(Area)"}));
    PhysicsSteps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Area.Stay(Ball)", "Ball.Stay(Area)", "Area.Enter(Spawned)",
                                             "Spawned.Enter(Area)"));
}

TEST_F(Physics2DTest, LayersReactOnlyWhereTheCollisionMatrixAllows) {
    Entity& area = Box("Area", {0.0f, 0.0f}, {4.0f, 4.0f}, true);
    area.SetLayer(8);
    Body(area);
    Listen(area);
    for (const int layer : {8, 9, 10}) {
        Circle("Ball" + std::to_string(layer), {0.0f, 0.0f}, 0.25f).SetLayer(layer);
    }
    Physics().IgnoreLayerCollision(9, 8);
    EXPECT_TRUE(Physics().GetIgnoreLayerCollision(8, 9)) << "the matrix is symmetric";
    EXPECT_FALSE(Physics().GetIgnoreLayerCollision(8, 10));
    EXPECT_EQ(Physics().GetLayerCollisionMask(8).bits, ~(std::uint32_t{1} << 9));

    PhysicsSteps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Area.Enter(Ball8)", "Area.Enter(Ball10)"));

    // Changing the rule while they overlap separates the pair, and allowing it again rejoins it.
    Physics().IgnoreLayerCollision(8, 10);
    PhysicsSteps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Area.Stay(Ball8)", "Area.Exit(Ball10)"));
    Physics().IgnoreLayerCollision(10, 8, false);
    PhysicsSteps(1);
    EXPECT_THAT(Take(), UnorderedElementsAre("Area.Stay(Ball8)", "Area.Enter(Ball10)"));
}

// A melee area that holds still over a target that holds still: why the game's areas never sleep.
TEST_F(Physics2DTest, AnAreaThatNeverSleepsKeepsTouchingAStillTargetWhileASleepyOneGoesQuiet) {
    Entity& restless = Box("Restless", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    Body(restless, RigidbodyType2D::Kinematic, RigidbodySleepMode2D::NeverSleep);
    Entity& sleepy = Box("Sleepy", {5.0f, 0.0f}, {1.0f, 1.0f}, true);
    Rigidbody2D& sleepyBody = Body(sleepy, RigidbodyType2D::Kinematic, RigidbodySleepMode2D::StartAwake);
    Listen(restless);
    Listen(sleepy);
    Circle("Target", {0.0f, 0.0f}, 0.25f);
    Circle("OtherTarget", {5.0f, 0.0f}, 0.25f);
    const auto count = [](const Lines& lines, const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    };

    // 1 s is 50 steps; the sleepy body falls asleep after 0.5 s of holding still.
    PhysicsSteps(50);
    Lines heard = Take();
    EXPECT_EQ(count(heard, "Restless.Stay(Target)"), 49);
    EXPECT_EQ(count(heard, "Sleepy.Enter(OtherTarget)"), 1);
    EXPECT_EQ(count(heard, "Sleepy.Stay(OtherTarget)"), 23) << "asleep from its 25th step (0.5 s) on";
    EXPECT_EQ(count(heard, "Sleepy.Exit(OtherTarget)"), 0) << "a sleeping pair stays touching";
    EXPECT_TRUE(sleepyBody.IsSleeping());
    EXPECT_TRUE(restless.GetComponent<Rigidbody2D>()->IsAwake());

    // Moving wakes it; the pair never ended, so it goes on with Stay.
    sleepy.GetTransform().SetPosition({5.1f, 0.0f, 0.0f});
    PhysicsSteps(1);
    heard = Take();
    EXPECT_EQ(count(heard, "Sleepy.Stay(OtherTarget)"), 1);
    EXPECT_EQ(count(heard, "Sleepy.Enter(OtherTarget)"), 0);
    EXPECT_TRUE(sleepyBody.IsAwake());
}

TEST_F(Physics2DTest, ABodyThatStartsAsleepFindsNothingUntilWokenOrMoved) {
    Entity& area = Box("Area", {0.0f, 0.0f}, {1.0f, 1.0f}, true);
    Rigidbody2D& body = Body(area, RigidbodyType2D::Kinematic, RigidbodySleepMode2D::StartAsleep);
    Listen(area);
    Circle("Target", {0.0f, 0.0f}, 0.25f);
    PhysicsSteps(5);
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_TRUE(body.IsSleeping());

    body.WakeUp();
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Lines{"Area.Enter(Target)"}));

    body.Sleep();
    area.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Lines{"Area.Exit(Target)"})) << "moving away wakes it and ends the pair";
}

} // namespace
} // namespace sky::platform
