// Contact and trigger callbacks: who hears what and when (enter once, stay every step, exit once),
// the rules on which pairs report at all, the Collision record, colliders that report as their
// body's, colliders that leave physics, changes made from inside callbacks, and layers.
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/BulletWorld.h"

namespace sky::platform::testing {
namespace {

using Lines = std::vector<std::string>;

// Builds small scenes, advances them by fixed steps and checks exactly which callbacks each side
// of a pair heard. A test places boxes and spheres, puts a ContactLog on the entities that should
// listen, steps the world and then reads the logs: Changes gives the enters and exits in order
// without the stays, and Count tallies one line such as "TriggerStay:Ball". A log's react hook
// runs inside the callback, which is how a test alters the scene in the middle of a step. Changes
// made from outside need further steps before the logs are read.
enum class Kind { Static, Kinematic, Dynamic };

class Contacts : public PhysicsTest {
protected:
    // A unit box (or trigger) that is static, kinematic or dynamic (floating, no gravity).
    Entity& Thing(const std::string& name, Kind kind, bool trigger, glm::vec3 position) {
        // The collider exists before the body is added, so a kinematic or dynamic piece also
        // relies on a body taking over a collider already on its entity.
        Entity& entity = StaticBox(name, position, glm::vec3(1.0f), trigger);
        // Static means having no RigidBody at all, so tests may fetch one only from the other two
        // kinds.
        if (kind != Kind::Static) {
            auto& body = entity.AddComponent<RigidBody>();
            body.SetUseGravity(false);
            body.SetKinematic(kind == Kind::Kinematic);
        }
        entity.AddComponent<ContactLog>();
        return entity;
    }
    // Dereferences without a check, so the entity must carry a ContactLog and must still exist.
    static ContactLog& LogOf(Entity& entity) { return *entity.GetComponent<ContactLog>(); }
};

TEST_F(Contacts, TriggerHearsEnterOnceStayEveryStepBetweenAndExitOnceOnBothSides) {
    Entity& zone = StaticBox("Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    RigidBody& ball = Body<SphereCollider>("Ball", {-5.0f, 0.0f, 0.0f});
    auto& ballLog = ball.GetEntity().AddComponent<ContactLog>();
    ball.SetUseGravity(false);
    ball.SetVelocity({5.0f, 0.0f, 0.0f});

    // Both times start equal, so the later check that the exit came after the enter also fails
    // when neither callback was heard.
    double enteredAt = -1.0;
    double leftAt = -1.0;
    zoneLog.react = [&](std::string_view kind, Collider&) {
        if (kind == "TriggerEnter") {
            enteredAt = world.GetTime().FixedTime();
        } else if (kind == "TriggerExit") {
            leftAt = world.GetTime().FixedTime();
        }
    };
    // Long enough to pass right through: at 5 units per second the ball goes from -5 to 7.5, well
    // beyond the zone's far side.
    StepSeconds(2.5);

    EXPECT_EQ(ballLog.Changes(), (Lines{"TriggerEnter:Zone", "TriggerExit:Zone"}));
    EXPECT_EQ(zoneLog.Changes(), (Lines{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    ASSERT_GT(leftAt, enteredAt);
    // The step that enters and the step that exits bring no stay of their own, hence the minus
    // one: 0.6 seconds apart at 0.02 per step is 30 steps, so 29 stays. Rounding absorbs the error
    // of dividing two floating-point times.
    const int stepsBetween = static_cast<int>(std::lround((leftAt - enteredAt) / Step())) - 1;
    EXPECT_EQ(zoneLog.Count("TriggerStay:Ball"), stepsBetween);
    EXPECT_EQ(ballLog.Count("TriggerStay:Zone"), stepsBetween);
    // Overlapping while |x| < 1.5 at 5 units per second: about 30 steps.
    EXPECT_NEAR(stepsBetween, 29, 2);
}

TEST_F(Contacts, RestingKinematicBodiesSleepYetNoticeWhatComesToThem) {
    // A stuck weapon: kinematic, a solid tip inside a trigger.
    Entity& stuck = Thing("Stuck", Kind::Kinematic, false, {0.0f, 0.0f, 0.0f});
    auto& reach = stuck.AddComponent<SphereCollider>();
    reach.SetRadius(1.0f);
    reach.SetTrigger(true);
    RigidBody& body = *stuck.GetComponent<RigidBody>();
    // With nothing moving, these few steps must be enough for the body to fall asleep; the rest of
    // the test depends on it sleeping first.
    StepPhysics(3);
    ASSERT_TRUE(body.IsSleeping()) << "left alone, it costs nothing";

    // A body flying in, a zone moved onto it, and a collider made around it are all noticed.
    RigidBody& ball = Body<SphereCollider>("Ball", {-3.0f, 0.0f, 0.0f});
    ball.SetUseGravity(false);
    // The small radius sets the moment of entry: the trigger reaches 1.0 and the ball 0.2, so they
    // meet at x = -1.2, after 0.36 of the 0.5 seconds stepped below.
    ball.GetEntity().GetComponent<SphereCollider>()->SetRadius(0.2f);
    ball.SetVelocity({5.0f, 0.0f, 0.0f});
    StepSeconds(0.5);
    EXPECT_EQ(LogOf(stuck).Count("TriggerEnter:Ball"), 1);
    // Takes the ball out of the scene so that it cannot be what wakes the weapon in the next two
    // parts.
    ball.GetEntity().SetActive(false);

    // Starts far away and settles there, so that the later move of a static collider is the only
    // thing that can bring about the entry.
    Entity& zone = Thing("Zone", Kind::Static, true, {0.0f, 0.0f, 30.0f});
    StepPhysics(3);
    zone.GetTransform().SetPosition({0.0f, 0.0f, 0.5f});
    StepPhysics(2);
    // Both of the weapon's colliders are inside: one entry for each.
    EXPECT_EQ(LogOf(stuck).Count("TriggerEnter:Zone"), 2);
    // The zone hears two as well, since a pair is formed per collider and not per entity; both
    // lines carry the same entity name.
    EXPECT_EQ(LogOf(zone).Count("TriggerEnter:Stuck"), 2);

    StepPhysics(3);
    Entity& crate = Thing("Crate", Kind::Static, false, {0.0f, 0.5f, 0.0f});
    StepPhysics(2);
    // Only one entry this time: the weapon's solid box also overlaps the crate, but a kinematic
    // solid against a static solid reports nothing, which leaves the trigger sphere.
    EXPECT_EQ(LogOf(crate).Count("TriggerEnter:Stuck"), 1);
}

TEST_F(Contacts, KinematicBodyWithATriggerReportsEnteringAStaticCollider) {
    Entity& wall = Thing("Wall", Kind::Static, false, {0.0f, 0.0f, 0.0f});
    Entity& probe = Thing("Probe", Kind::Kinematic, true, {-3.0f, 0.0f, 0.0f});
    RigidBody& body = *probe.GetComponent<RigidBody>();
    for (int i = 1; i <= 60; ++i) {
        // One small move per step, from -3 to 3. The unit boxes overlap while |x| < 1, about
        // twenty steps, so the probe cannot jump over the wall between two checks.
        body.MovePosition({-3.0f + 0.1f * i, 0.0f, 0.0f});
        StepPhysics(1);
    }
    EXPECT_EQ(LogOf(probe).Changes(), (Lines{"TriggerEnter:Wall", "TriggerExit:Wall"}));
    EXPECT_EQ(LogOf(wall).Changes(), (Lines{"TriggerEnter:Probe", "TriggerExit:Probe"}));
}

TEST_F(Contacts, OnlyPairsTheRulesAllowReport) {
    struct Case {
        Kind kindA;
        bool triggerA;
        Kind kindB;
        bool triggerB;
        const char* heard; // by A about B, and by B about A; empty for nothing
    };
    // Two rules cover the rows. Two solids report only if at least one is dynamic, and a pair with
    // a trigger in it reports only if at least one side has a body, kinematic or dynamic. Thus a
    // kinematic solid on a static solid is silent, while a kinematic trigger on the same solid is
    // heard.
    const Case cases[] = {
        {Kind::Dynamic, false, Kind::Static, false, "CollisionEnter"},
        {Kind::Dynamic, false, Kind::Kinematic, false, "CollisionEnter"},
        {Kind::Dynamic, false, Kind::Dynamic, false, "CollisionEnter"},
        {Kind::Kinematic, false, Kind::Static, false, ""},
        {Kind::Kinematic, false, Kind::Kinematic, false, ""},
        {Kind::Static, true, Kind::Static, false, ""},
        {Kind::Static, true, Kind::Static, true, ""},
        {Kind::Static, true, Kind::Kinematic, false, "TriggerEnter"},
        {Kind::Static, true, Kind::Dynamic, false, "TriggerEnter"},
        {Kind::Kinematic, true, Kind::Static, false, "TriggerEnter"},
        {Kind::Kinematic, true, Kind::Kinematic, true, "TriggerEnter"},
        {Kind::Dynamic, true, Kind::Static, true, "TriggerEnter"},
    };
    std::vector<std::pair<Entity*, Entity*>> pairs;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Overlapping by a quarter from the start; each pair far from the others.
        const glm::vec3 at(0.0f, 0.0f, 10.0f * static_cast<float>(i));
        const std::string row = std::to_string(i);
        pairs.emplace_back(&Thing("A" + row, c.kindA, c.triggerA, at),
                           &Thing("B" + row, c.kindB, c.triggerB, at + glm::vec3(0.75f, 0.0f, 0.0f)));
    }
    // An exit would show up in Changes too, so the solid pairs, which start out overlapping, must
    // still count as touching after these steps.
    StepPhysics(3);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string heard = cases[i].heard;
        const std::string row = std::to_string(i);
        const Lines none;
        EXPECT_EQ(LogOf(*pairs[i].first).Changes(), heard.empty() ? none : Lines{heard + ":B" + row})
            << "row " << i;
        EXPECT_EQ(LogOf(*pairs[i].second).Changes(), heard.empty() ? none : Lines{heard + ":A" + row})
            << "row " << i;
    }
}

TEST_F(Contacts, CollisionRecordNamesTheOtherSideWithPointsNormalsAndClosingSpeed) {
    Entity& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    RigidBody& ball = Body<SphereCollider>("Ball", {0.0f, 3.0f, 0.0f});
    auto& ballLog = ball.GetEntity().AddComponent<ContactLog>();
    StepSeconds(1.5);

    // Asserted and not merely expected, because the record fields read below mean nothing unless
    // this one enter was the last thing heard.
    ASSERT_EQ(ballLog.Changes(), (Lines{"CollisionEnter:Ground"}));
    EXPECT_EQ(ballLog.lastOtherBody, "") << "the ground is static";
    ASSERT_FALSE(ballLog.lastContacts.empty());
    // The normal points from the other side towards the one who hears it, so the ground sees the
    // same contact with its normal reversed.
    EXPECT_TRUE(Near(ballLog.lastContacts[0].normal, {0.0f, 1.0f, 0.0f}, 1e-3f)) << "pushes the ball up";
    EXPECT_NEAR(ballLog.lastContacts[0].point.y, 0.0f, 0.1f)
        << "between the surfaces, which overlap a little";
    EXPECT_LE(ballLog.lastContacts[0].separation, 0.0f);
    // The velocity is the hearer's relative to the other side, taken from before the impact
    // stopped the ball: negative for the falling ball and positive for the ground below.
    EXPECT_LT(ballLog.lastRelativeVelocity.y, -5.0f) << "falling onto it";

    ASSERT_EQ(groundLog.Changes(), (Lines{"CollisionEnter:Ball"}));
    EXPECT_EQ(groundLog.lastOtherBody, "Ball");
    ASSERT_FALSE(groundLog.lastContacts.empty());
    EXPECT_TRUE(Near(groundLog.lastContacts[0].normal, {0.0f, -1.0f, 0.0f}, 1e-3f));
    EXPECT_GT(groundLog.lastRelativeVelocity.y, 5.0f);

    // Moving a body away ends the contact with an exit on both sides, unlike switching a collider
    // off. Two steps are too few for it to fall back and enter again.
    ball.SetPosition({0.0f, 5.0f, 0.0f});
    StepPhysics(2);
    EXPECT_EQ(ballLog.Changes(), (Lines{"CollisionEnter:Ground", "CollisionExit:Ground"}));
    EXPECT_EQ(groundLog.Changes(), (Lines{"CollisionEnter:Ball", "CollisionExit:Ball"}));
}

TEST_F(Contacts, ASolidAndATriggerOnOneBodyReportAsTheBodysAndNeverMeetEachOther) {
    Ground();
    // A small solid tip that sticks, inside a larger trigger that finds what it touches.
    Entity& weapon = world.CreateEntity("Weapon");
    weapon.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    // Tip and trigger share one centre and so overlap from the start; a pair between them would
    // show up in the log as a line naming Weapon.
    weapon.AddComponent<SphereCollider>().SetRadius(0.1f);
    auto& reach = weapon.AddComponent<BoxCollider>();
    reach.SetSize(glm::vec3(1.0f));
    reach.SetTrigger(true);
    RigidBody& body = weapon.AddComponent<RigidBody>();
    auto& log = weapon.AddComponent<ContactLog>();
    StepSeconds(1.5);

    // The order follows from the sizes: the box reaches 0.5 below the centre and the tip only 0.1,
    // so the trigger meets the ground 0.4 units earlier in the fall.
    EXPECT_EQ(log.Changes(), (Lines{"TriggerEnter:Ground", "CollisionEnter:Ground"}));
    EXPECT_GT(log.Count("TriggerStay:Ground"), 0);
    EXPECT_EQ(reach.GetAttachedRigidBody(), &body);
    EXPECT_NEAR(body.GetPosition().y, 0.1f, 0.01f) << "resting on its solid tip, not on the trigger";
}

TEST_F(Contacts, CollidersOnChildEntitiesBelongToTheBodyAboveAndItsEntityHearsThem) {
    Entity& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    Entity& doll = world.CreateEntity("Doll");
    doll.GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    // Here the body comes first and the colliders arrive later on children, the reverse of the
    // weapon above; they must find the body either way.
    RigidBody& body = doll.AddComponent<RigidBody>();
    auto& dollLog = doll.AddComponent<ContactLog>();
    Entity& torso = doll.CreateChild("Torso");
    torso.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto& torsoBox = torso.AddComponent<BoxCollider>();
    torsoBox.SetSize({1.0f, 1.0f, 0.5f});
    auto& torsoLog = torso.AddComponent<ContactLog>();
    Entity& head = doll.CreateChild("Head");
    head.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto& headBall = head.AddComponent<SphereCollider>();
    headBall.SetRadius(0.4f);

    EXPECT_EQ(torsoBox.GetAttachedRigidBody(), &body);
    EXPECT_EQ(headBall.GetAttachedRigidBody(), &body);
    // Mass shared by volume: the centre of mass lies between the torso (0.5) and the head (~0.27).
    const float headShare = 0.268f / (0.5f + 0.268f);
    // The parts weigh 0.5 and 0.268 (a sphere of radius 0.4), so the head, one unit above the
    // torso, pulls the centre up by 0.268 / 0.768, about 0.35, to y = 3.35.
    EXPECT_NEAR(body.GetWorldCenterOfMass().y, 3.0f + headShare, 0.01f);

    StepSeconds(2.0);
    EXPECT_EQ(dollLog.Count("CollisionEnter:Ground"), 1) << "the body's entity hears its torso's contact";
    EXPECT_EQ(torsoLog.Count("CollisionEnter:Ground"), 1) << "and so does the torso's own";
    // The name heard is that of the entity holding the collider and not of the body's entity, so
    // the ground is told Torso although the body sits on Doll.
    EXPECT_EQ(groundLog.Count("CollisionEnter:Torso"), 1) << "the ground hears the touching collider";
    // The head starts at y = 4 and would still be there if it had not been carried along by the
    // body above it.
    EXPECT_LT(head.GetTransform().GetPosition().y, 2.0f) << "the parts fell together";
}

TEST_F(Contacts, ColliderThatLeavesPhysicsEndsItsPairsWithoutExitAndComesBackWithAFreshEnter) {
    Entity& zone = Thing("Zone", Kind::Static, true, {0.0f, 0.0f, 0.0f});
    Entity& ball = Thing("Ball", Kind::Kinematic, false, {0.25f, 0.0f, 0.0f});
    StepPhysics(2);
    ASSERT_EQ(LogOf(zone).Changes(), (Lines{"TriggerEnter:Ball"}));

    // Disabled, then deactivated: neither says goodbye, and each return is a new entry.
    zone.GetComponent<BoxCollider>()->SetEnabled(false);
    // Extra steps give a late exit time to appear, so the unchanged logs below really mean that
    // none is sent.
    StepPhysics(3);
    EXPECT_EQ(LogOf(zone).Changes(), (Lines{"TriggerEnter:Ball"}));
    EXPECT_EQ(LogOf(ball).Changes(), (Lines{"TriggerEnter:Zone"}));
    zone.GetComponent<BoxCollider>()->SetEnabled(true);
    StepPhysics(2);
    // Now the other side leaves, and by its whole entity instead of one collider; the outcome has
    // to be the same for both logs.
    ball.SetActive(false);
    StepPhysics(3);
    ball.SetActive(true);
    StepPhysics(2);
    EXPECT_EQ(LogOf(zone).Changes(), (Lines{"TriggerEnter:Ball", "TriggerEnter:Ball", "TriggerEnter:Ball"}));
    EXPECT_EQ(LogOf(ball).Changes(), (Lines{"TriggerEnter:Zone", "TriggerEnter:Zone", "TriggerEnter:Zone"}));
}

TEST_F(Contacts, DestroyingAnEntityFromInsideItsOwnCallbackIsSafe) {
    Entity& zone = Thing("Zone", Kind::Static, true, {0.0f, 0.0f, 0.0f});
    Entity& ball = Thing("Ball", Kind::Dynamic, false, {0.0f, 3.0f, 0.0f});
    // Thing turns gravity off, and without it the ball would hang at y = 3 and never reach the
    // zone.
    ball.GetComponent<RigidBody>()->SetUseGravity(true);
    LogOf(ball).react = [&](std::string_view kind, Collider&) {
        if (kind == "TriggerEnter") {
            // The log running this hook belongs to the entity being destroyed. Neither the ball
            // reference nor its log may be used after the steps, which is why the check below
            // looks it up by name.
            world.Destroy(ball);
        }
    };
    StepSeconds(1.0);
    EXPECT_EQ(world.Find("Ball"), nullptr);
    // The zone still hears the enter of the contact in which the ball was destroyed, but no stay
    // and no exit after it.
    EXPECT_EQ(LogOf(zone).Changes(), (Lines{"TriggerEnter:Ball"}))
        << "a destroyed collider reports nothing more";
}

TEST_F(Contacts, DeactivatingOthersInsideACallbackSilencesThemAtOnce) {
    Entity& zone = Thing("Zone", Kind::Static, true, {0.0f, 0.0f, 0.0f});
    Entity& ball = Thing("Ball", Kind::Kinematic, false, {0.25f, 0.0f, 0.0f});
    Entity& cube = Thing("Cube", Kind::Kinematic, false, {-0.25f, 0.0f, 0.0f});
    // Whoever hears first (the order follows object ids) deactivates everyone and destroys the zone.
    int heard = 0;
    for (Entity* entity : {&zone, &ball, &cube}) {
        // Every log gets the same hook because the test does not depend on who is called first.
        // Two pairs are due, zone with ball and zone with cube, with two sides each; ball and cube
        // are kinematic solids and report nothing to each other.
        LogOf(*entity).react = [&](std::string_view, Collider&) {
            ++heard;
            ball.SetActive(false);
            cube.SetActive(false);
            zone.SetActive(false);
            world.Destroy(zone);
        };
    }
    StepSeconds(0.5);
    EXPECT_EQ(heard, 1) << "four callbacks were due in that step; the first silenced the rest";
    EXPECT_EQ(world.Find("Zone"), nullptr);
    // Both return to the spot where the zone was, so a pair wrongly kept from before would raise
    // the count here.
    ball.SetActive(true);
    cube.SetActive(true);
    StepPhysics(2);
    EXPECT_EQ(heard, 1) << "the zone is gone";
}

// An explosive switches its own collider off as it goes off; the weapon that struck it must still
// hear of the hit, whichever side hears first.
TEST_F(Contacts, ASideThatSwitchesItsColliderOffInItsCallbackStillLetsTheOtherHearTheContact) {
    for (const bool triggerFirst : {true, false}) {
        SCOPED_TRACE(triggerFirst ? "the switching side made first" : "the switching side made last");
        Entity* made[2];
        made[triggerFirst ? 0 : 1] = &Thing("Barrel", Kind::Kinematic, true, {5.0f, 0.0f, 0.0f});
        made[triggerFirst ? 1 : 0] = &Thing("Knife", Kind::Kinematic, false, {5.25f, 0.0f, 0.0f});
        Entity& barrel = *made[triggerFirst ? 0 : 1];
        Entity& knife = *made[triggerFirst ? 1 : 0];
        LogOf(barrel).react = [&](std::string_view kind, Collider&) {
            if (kind == "TriggerEnter") {
                // Only the collider goes off and the entity stays active. That is the difference
                // from the test before, where deactivated entities hear nothing more: here the
                // knife must still get its enter from the same step.
                barrel.GetComponent<BoxCollider>()->SetEnabled(false);
            }
        };
        StepPhysics(2);
        EXPECT_EQ(LogOf(barrel).Changes(), (Lines{"TriggerEnter:Knife"}));
        EXPECT_EQ(LogOf(knife).Changes(), (Lines{"TriggerEnter:Barrel"}));
        StepPhysics(2);
        EXPECT_EQ(LogOf(knife).Changes(), (Lines{"TriggerEnter:Barrel"})) << "and no exit after it";
        // The next round builds a pair of the same names in the same place, so these two have to
        // be gone first or they would overlap the new ones.
        world.Destroy(barrel);
        world.Destroy(knife);
        StepFrames(1);
    }
}

TEST_F(Contacts, BodyThatDetectsNoCollisionsPassesThroughEverythingUntilSwitchedBack) {
    Entity& ground = Ground();
    auto& groundLog = ground.AddComponent<ContactLog>();
    Entity& zone = Thing("Zone", Kind::Static, true, {0.0f, 2.0f, 0.0f});
    RigidBody& crate = Body<BoxCollider>("Crate", {0.0f, 4.0f, 0.0f});
    crate.SetDetectCollisions(false);
    StepSeconds(1.0);
    EXPECT_LT(crate.GetPosition().y, -0.5f) << "through the floor";
    // Reads the raw lines, not Changes, so that even a lone stay would fail the test.
    EXPECT_TRUE(groundLog.lines.empty());
    EXPECT_TRUE(LogOf(zone).lines.empty());
    EXPECT_TRUE(physics
                    .Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, LayerMask::Everything(),
                             QueryTriggers::Ignore)
                    .has_value())
        << "queries still see it";

    crate.SetPosition({0.0f, 4.0f, 0.0f});
    crate.SetDetectCollisions(true);
    StepSeconds(2.0);
    EXPECT_NEAR(crate.GetPosition().y, 0.5f, 0.01f);
    EXPECT_EQ(groundLog.Changes(), (Lines{"CollisionEnter:Crate"}));
    // The zone spans y from 1.5 to 2.5 and the resting crate only 0 to 1, so the crate falls right
    // through the zone and leaves it before it lands.
    EXPECT_EQ(LogOf(zone).Changes(), (Lines{"TriggerEnter:Crate", "TriggerExit:Crate"}));
}

TEST_F(Contacts, IgnoredLayerPairsNeitherCollideNorTrigger) {
    constexpr int Props = 8;
    constexpr int Floors = 9;
    Entity& ground = Ground();
    ground.SetLayer(Floors);
    RigidBody& crate = Body<BoxCollider>("Crate", {0.0f, 2.0f, 0.0f});
    crate.GetEntity().SetLayer(Props);
    // Kept 5 units aside so that the falling crate and the trigger pair are two separate trials of
    // the same rule.
    Entity& zone = Thing("Zone", Kind::Static, true, {5.0f, 0.0f, 0.0f});
    zone.SetLayer(Floors);
    Entity& visitor = Thing("Visitor", Kind::Kinematic, false, {5.25f, 0.0f, 0.0f});
    visitor.SetLayer(Props);

    physics.IgnoreLayerCollision(Props, Floors);
    // Asked with the layers swapped on purpose: a rule set for one order holds for both.
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Floors, Props));
    EXPECT_FALSE(physics.GetLayerCollisionMask(Props).Contains(Floors));
    StepSeconds(1.5);
    EXPECT_LT(crate.GetPosition().y, -2.0f) << "fell through the floor";
    EXPECT_TRUE(LogOf(zone).lines.empty());

    // The final false lifts the rule again. The overlap has stood all along, so the enter must
    // come although neither side moves.
    physics.IgnoreLayerCollision(Props, Floors, false);
    StepPhysics(2);
    EXPECT_EQ(LogOf(zone).Changes(), (Lines{"TriggerEnter:Visitor"}));
}

TEST_F(Contacts, ChangingAnEntitysLayerAtRunTimeChangesWhatItTouches) {
    Ground();
    RigidBody& crate = Body<BoxCollider>("Crate", {0.0f, 0.5f, 0.0f});
    // Has no effect yet, since crate and ground are both on layer 0. It takes hold only once the
    // crate changes to layer 3.
    physics.IgnoreLayerCollision(0, 3);
    StepSeconds(1.0);
    ASSERT_NEAR(crate.GetPosition().y, 0.5f, 0.01f);
    // The crate is at rest by now, so the change of layer must also undo the contact it rests on,
    // not just affect pairs formed later.
    crate.GetEntity().SetLayer(3);
    StepSeconds(1.0);
    EXPECT_LT(crate.GetPosition().y, -1.0f);
}

// Hears the entering only: the contact callbacks it does not override are never offered to it.
class EnterCounter : public Component {
public:
    int entered = 0;
    void OnTriggerEnter(Collider&) override { ++entered; }
};
// Overrides only the stay itself and takes the enter from its base, which makes it the case for
// inherited overrides below.
class StayCounter : public EnterCounter {
public:
    int stayed = 0;
    void OnTriggerStay(Collider&) override { ++stayed; }
};

TEST_F(Contacts, EachTypeIsOfferedOnlyTheContactCallbacksItOverrides) {
    EXPECT_EQ(TypeInfo<EnterCounter>::Descriptor().Hooks(), HookTriggerEnter);
    EXPECT_EQ(TypeInfo<StayCounter>::Descriptor().Hooks(), HookTriggerEnter | HookTriggerStay)
        << "an override inherited from a base counts too";
    // ContactLog has no override for collision stays, so its logs hold stays for triggers only.
    EXPECT_EQ(TypeInfo<ContactLog>::Descriptor().Hooks(),
              HookCollisionEnter | HookCollisionExit | HookTriggerEnter | HookTriggerStay | HookTriggerExit);
}

TEST_F(Contacts, StaysAreHeardByWhoeverListensFromTheStepAfterItArrives) {
    // A standing pair nobody listens to the stays of: a sensor at rest in a zone.
    Entity& zone = StaticBox("Zone", {0.0f, 0.0f, 0.0f}, glm::vec3(4.0f), true);
    auto& zoneEnters = zone.AddComponent<EnterCounter>();
    RigidBody& ball = Body<SphereCollider>("Ball", {0.0f, 0.0f, 0.0f});
    ball.SetKinematic(true);
    // For these five steps the pair has no listener for stays, yet it has to be kept as standing
    // for the part that follows.
    StepPhysics(5);
    EXPECT_EQ(zoneEnters.entered, 1);

    // Added to the other side of a pair that has already entered. A component arriving late gets
    // the stays from the next step on, and the enter is not repeated for it.
    auto& listener = ball.GetEntity().AddComponent<StayCounter>();
    StepPhysics(4);
    EXPECT_EQ(listener.stayed, 4) << "the pair stood all along; each later step is a stay";
    EXPECT_EQ(listener.entered, 0) << "and never a second enter";
    EXPECT_EQ(zoneEnters.entered, 1);
}

TEST_F(Contacts, PairsOfSleepingThingsStandUntilSomethingAboutThemChanges) {
    // A stuck weapon asleep in a zone: the pair is not looked at again, yet it stands.
    Entity& stuck = Thing("Stuck", Kind::Kinematic, true, {0.0f, 0.0f, 0.0f});
    Entity& zone = Thing("Zone", Kind::Static, true, {0.0f, 0.0f, 0.5f});
    Entity& wall = Thing("Wall", Kind::Static, false, {0.0f, 0.0f, -0.5f});
    StepPhysics(4);
    ASSERT_TRUE(stuck.GetComponent<RigidBody>()->IsSleeping());
    const int staysBefore = LogOf(stuck).Count("TriggerStay:Zone");
    StepPhysics(5);
    EXPECT_EQ(LogOf(stuck).Count("TriggerStay:Zone"), staysBefore + 5);
    // Nine steps have run, four and then five. The first brought the enter, which leaves eight
    // stays.
    EXPECT_EQ(LogOf(stuck).Count("TriggerStay:Wall"), 8) << "every step after the one it entered in";

    // The zone moved away, the wall's layer made one the weapon's ignores: both pairs end,
    // though the weapon sleeps on.
    zone.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    // Harmless on its own, as the wall is still on layer 0; the pair ends when the wall moves to
    // layer 5 in the next line.
    physics.IgnoreLayerCollision(0, 5);
    wall.SetLayer(5);
    StepPhysics(2);
    EXPECT_EQ(LogOf(stuck).Changes(),
              (Lines{"TriggerEnter:Zone", "TriggerEnter:Wall", "TriggerExit:Zone", "TriggerExit:Wall"}));
    EXPECT_EQ(LogOf(zone).Changes(), (Lines{"TriggerEnter:Stuck", "TriggerExit:Stuck"}));
}

// A crowd of triggers all in one spot (like a long level's weapons piled into one target) touch
// each other in thousands of pairs. The room they grew is kept while such a crowd may come back,
// then given back, and the pair that stayed all along is neither entered again nor ended.
TEST_F(Contacts, RoomGrownForACrowdIsGivenBackAfterALongQuietStretchWithoutDisturbingThePairsLeft) {
    // Measured before anything is in the scene, because the room must come back to exactly this
    // figure at the end.
    const std::size_t startRoom = physics.Bullet().Contacts().ReservedBytes();
    constexpr int Crowd = 80;
    std::vector<Entity*> crowd;
    for (int i = 0; i < Crowd; ++i) {
        // The last box sits at 0.79, less than one box width from the first, so every box overlaps
        // every other: 80 * 79 / 2 = 3160 pairs. Being triggers, they do not push each other
        // apart.
        const float offset = 0.01f * static_cast<float>(i);
        std::string name = "T";
        name += std::to_string(i);
        crowd.push_back(&Thing(name, Kind::Dynamic, true, {offset, 0.0f, 0.0f}));
    }
    StepPhysics(2);
    EXPECT_EQ(physics.Bullet().Contacts().PairCount(), static_cast<std::size_t>(Crowd * (Crowd - 1) / 2));
    const std::size_t crowdRoom = physics.Bullet().Contacts().ReservedBytes();
    EXPECT_GT(crowdRoom, 2 * startRoom);

    // Starts at 2 so that T0 and T1 remain, which is the single pair that has to survive the
    // shrinking.
    for (int i = 2; i < Crowd; ++i) {
        crowd[static_cast<std::size_t>(i)]->SetActive(false);
    }
    constexpr int StepsPerSecond = 50;
    StepPhysics(10 * StepsPerSecond);
    EXPECT_EQ(physics.Bullet().Contacts().ReservedBytes(), crowdRoom) << "kept while it may come back";
    // Together with the ten seconds before, the quiet stretch is now seventy seconds. The test
    // only fixes that the room is given back somewhere between the two.
    StepPhysics(60 * StepsPerSecond);
    EXPECT_EQ(physics.Bullet().Contacts().ReservedBytes(), startRoom);
    EXPECT_EQ(physics.Bullet().Contacts().PairCount(), 1u);
    EXPECT_EQ(LogOf(*crowd[0]).Count("TriggerEnter:T1"), 1);
    EXPECT_EQ(LogOf(*crowd[0]).Count("TriggerExit:T1"), 0);
    // One step beyond the shrinking, to show that the surviving pair is still recognised and not
    // taken for a new one.
    StepPhysics(1);
    EXPECT_EQ(LogOf(*crowd[0]).Count("TriggerEnter:T1"), 1);
}

} // namespace
} // namespace sky::platform::testing
