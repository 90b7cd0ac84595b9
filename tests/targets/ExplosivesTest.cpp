// Explosives under real physics: the explosion with the default tuning (debris, smoke, the switch
// off and destruction), the chain through kinematic neighbours and the push on loose bodies, the
// weapon's two rules, the way back to armed, and an explosive without a body. Then the three
// companions: ResetMyParts, BreakBoxScript and SpawnBonus.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "flow/CountPoints.h"
#include "flow/GameEvents.h"
#include "flow/ObjectPooler.h"
#include "platform/core/Entity.h"
#include "platform/core/LayerMask.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"
#include "targets/BreakBoxScript.h"
#include "targets/ExlpodeMe.h"
#include "targets/ResetMyParts.h"
#include "targets/SpawnBonus.h"
#include "throwing/WeaponTrigger.h"

namespace sky::targets {
namespace {

using flow::GameEvents::PointUser;
using platform::BoxCollider;
using platform::Entity;
using platform::FeedbackSet;
using platform::RigidBody;

// Explosives and loose bodies stand on this layer and are searched; debris lies on its own,
// which the search leaves out.
constexpr int TargetLayer = 12;
constexpr int DebrisLayer = 13;

// A barrel: Barrel (box, body, ExlpodeMe, a feedback set that counts explosions) > Model, and
// Parts > Piece0..n, each an inactive kinematic box around the barrel's middle. Built with gravity
// off everywhere so that only the explosion moves things.
struct Barrel {
    // These are raw pointers into the world: once the barrel has been destroyed they must not be
    // read, so a test that outlives it holds a Ref to the root instead.
    Entity* root = nullptr;
    Entity* model = nullptr;
    ExlpodeMe* bomb = nullptr;
    RigidBody* body = nullptr;
    // Gains one history entry per explosion, so a barrel that goes off twice shows two.
    FeedbackSet* blasts = nullptr;
    // In order of angle: piece 0 lies on the +x side of the barrel, at local (0.4, 0.3, 0).
    std::vector<RigidBody*> pieces;
};

// Fixture for the explosives and their companions. It turns off gravity and the contacts of
// debris, so that a body left alone stays where it was put and a speed measured after a blast
// comes from the blast.
class ExplosivesTest : public testing::TestWorld {
protected:
    ExplosivesTest() {
        platform::Physics(world).SetGravity(glm::vec3(0.0f));
        // The pieces start inside the barrel's box and close to each other.
        platform::Physics(world).IgnoreLayerCollision(DebrisLayer, TargetLayer);
        // Twelve pieces on a ring of radius 0.4 overlap: those at 30 and 60 degrees are only 0.146
        // apart on x and on z, with boxes 0.2 wide. Contacts between them would push them apart
        // and spoil the check for equal speeds.
        platform::Physics(world).IgnoreLayerCollision(DebrisLayer, DebrisLayer);
    }

    // Builds the barrel and wires its bomb by hand. The chain, the collider switch and destruction
    // keep their defaults, so a test sets those it needs on the result. The world has to step
    // before the blast, so that the bomb can start with the fields set here.
    Barrel MakeBarrel(const std::string& name, glm::vec3 position, bool kinematic = true, int pieces = 6,
                      Entity* parent = nullptr) {
        Barrel barrel;
        Entity& root = parent != nullptr ? parent->CreateChild(name) : world.CreateEntity(name);
        root.SetLayer(TargetLayer);
        root.GetTransform().SetPosition(position);
        barrel.root = &root;
        barrel.model = &root.CreateChild("Model");
        Entity& parts = root.CreateChild("Parts");
        for (int i = 0; i < pieces; ++i) {
            Entity& piece = parts.CreateChild("Piece" + std::to_string(i));
            piece.SetLayer(DebrisLayer);
            // Spreads the pieces evenly on a circle: of six, piece 1 is at 60 degrees, local (0.2,
            // 0.3, 0.346). Each ends up 0.5 from the barrel's middle, since 0.4² + 0.3² = 0.25,
            // which is what lets a test expect one speed for them all.
            const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(pieces);
            piece.GetTransform().SetLocalPosition({0.4f * std::cos(angle), 0.3f, 0.4f * std::sin(angle)});
            piece.AddComponent<BoxCollider>().SetSize(glm::vec3(0.2f));
            auto& body = piece.AddComponent<RigidBody>();
            // Kinematic and switched off, a piece waits in its place; the explosion has to undo
            // both before a push can move it.
            body.SetKinematic(true);
            body.SetUseGravity(false);
            piece.SetActive(false);
            barrel.pieces.push_back(&body);
        }
        root.AddComponent<BoxCollider>();
        barrel.body = &root.AddComponent<RigidBody>();
        // Decides what a neighbour's blast does to this barrel: a kinematic one is set off, a
        // loose one is only pushed.
        barrel.body->SetKinematic(kinematic);
        barrel.body->SetUseGravity(false);
        barrel.blasts = &root.AddComponent<FeedbackSet>();
        barrel.bomb = &root.AddComponent<ExlpodeMe>();
        barrel.bomb->model = barrel.model;
        barrel.bomb->parentParts = &parts.GetTransform();
        barrel.bomb->layerCheck = platform::LayerMask::Of(TargetLayer);
        barrel.bomb->HitDamageableFeedback = barrel.blasts;
        return barrel;
    }

    // Lets a barrel's blast act on the others in its reach. It concerns the barrel that explodes,
    // not the one that is hit: an unarmed neighbour still goes off, but does not pass the chain
    // on.
    static void ArmChain(Barrel& barrel) {
        barrel.bomb->affectOthers = true;
        barrel.bomb->detonateBombs = true;
    }

    // Counts over the barrel's whole life, so tests with several hits compare running totals.
    [[nodiscard]] static int Explosions(const Barrel& barrel) {
        return static_cast<int>(barrel.blasts->GetHistory().size());
    }

    // Pieces are built without children, so each child found on one is a smoke puff attached by
    // the explosion.
    [[nodiscard]] static int SmokeOn(const Barrel& barrel) {
        int puffs = 0;
        for (const RigidBody* piece : barrel.pieces) {
            puffs += static_cast<int>(piece->GetEntity().GetChildCount());
        }
        return puffs;
    }

    // Owned by the fixture because a bomb is handed only a plain pointer to it; it has to live as
    // long as a barrel may still explode.
    std::unique_ptr<Entity> smoke = Entity::CreateTemplate("Smoke");
};

// Follows one explosion through time: what must be true inside the call, the speeds one step
// later, the end of the smoke after 3 seconds and the end of the barrel after 10.
TEST_F(ExplosivesTest, DefaultExplosionFliesEveryPieceWithOnePushSmokesAtMostFiveAndIsGoneTenSecondsLater) {
    Barrel barrel = MakeBarrel("Barrel", {0.0f, 1.0f, 0.0f}, true, 12);
    barrel.bomb->smokeParticle = smoke.get();
    // Turns false when the entity is destroyed, which the plain pointer in the barrel cannot show.
    const platform::Ref<Entity> root = barrel.root;
    world.Step();

    barrel.bomb->Explode();
    // Checked before the world steps: the flag, the hidden model, the feedback and the smoke
    // belong to the call itself. The speeds need the step further down, which turns the force into
    // motion.
    EXPECT_TRUE(barrel.bomb->bombHasExploded);
    EXPECT_FALSE(barrel.model->IsActiveSelf());
    EXPECT_EQ(Explosions(barrel), 1);
    const int puffs = SmokeOn(barrel);
    EXPECT_GE(puffs, 1) << "twelve pieces, each an even chance: one at least with this seed";
    EXPECT_LE(puffs, 5);
    world.Step();

    // One push for all: pieces at one distance from the centre fly equally fast, outwards.
    const float speed = glm::length(barrel.pieces[0]->GetVelocity());
    for (std::size_t i = 0; i < barrel.pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const RigidBody& piece = *barrel.pieces[i];
        EXPECT_TRUE(piece.GetEntity().IsActiveSelf());
        EXPECT_FALSE(piece.IsKinematic());
        EXPECT_NEAR(glm::length(piece.GetVelocity()), speed, speed * 1e-3f);
        // Measured from the barrel's middle at (0, 1, 0), so a positive dot product means that the
        // piece is moving away from it.
        const glm::vec3 out = piece.GetPosition() - glm::vec3(0.0f, 1.0f, 0.0f);
        EXPECT_GT(glm::dot(piece.GetVelocity(), out), 0.0f);
    }
    // A force for one 0.02 s step on a 1 kg piece 0.5 units from the centre lowered by 1: the
    // push lies in 250..750 and falls off to nothing 10 units out.
    const float distance = glm::length(glm::vec3(0.4f, 0.3f, 0.0f));
    // With distance 0.5 the falloff is 0.95, so the speed must lie between 250 * 0.95 * 0.02 =
    // 4.75 and 750 * 0.95 * 0.02 = 14.25. The factors 0.999 and 1.001 leave room for rounding.
    const float falloff = 1.0f - distance / 10.0f;
    EXPECT_GE(speed, 250.0f * falloff * 0.02f * 0.999f);
    EXPECT_LE(speed, 750.0f * falloff * 0.02f * 1.001f);

    StepSeconds(3.05);
    EXPECT_EQ(SmokeOn(barrel), 0) << "smoke puffs last 3 seconds";
    EXPECT_TRUE(root->IsActiveSelf());
    // Together with the 3.05 seconds above this passes the 10 second mark; the check before it
    // shows that the barrel does not go along with its smoke.
    StepSeconds(7.0);
    EXPECT_FALSE(root) << "switched off and destroyed 10 seconds after the explosion";
}

// Four barrels tell the outcomes apart: the one that explodes, a kinematic one 3 units away, a
// loose one 3 units away on the other side and one at 12, outside the reach of 10. Only the first
// is armed for the chain, so the loose one is pushed by a single blast.
TEST_F(ExplosivesTest, AKinematicNeighbourGoesOffInTheSameFrameWithOnePointAndALooseOneIsPushed) {
    Barrel first = MakeBarrel("First", {0.0f, 1.0f, 0.0f});
    ArmChain(first);
    Barrel armed = MakeBarrel("Armed", {3.0f, 1.0f, 0.0f});
    Barrel loose = MakeBarrel("Loose", {-3.0f, 1.0f, 0.0f}, false);
    Barrel far = MakeBarrel("Far", {0.0f, 1.0f, 12.0f});
    world.Step();
    events.Clear();

    first.bomb->Explode();
    EXPECT_TRUE(armed.bomb->bombHasExploded) << "in the same call";
    EXPECT_EQ(armed.root->GetParent(), nullptr);
    // The point is for the neighbour; the barrel exploded directly by the test earns none.
    EXPECT_EQ(events.Count(PointUser), 1);
    EXPECT_FALSE(loose.bomb->bombHasExploded);
    EXPECT_FALSE(far.bomb->bombHasExploded) << "beyond the reach";
    world.Step();
    // An impulse of 250..750 at 3 of 10 units, on 1 kg: tens of units per second, away.
    const glm::vec3 push = loose.body->GetVelocity();
    // The weakest push gives 250 * 0.7 = 175. Because the centre is 1 lower, part of it points up
    // and the share along x is 3 / sqrt(10), about 0.95, which leaves 166. The factor 0.9 puts the
    // limit at 157.5, just below that.
    EXPECT_LT(push.x, -250.0f * 0.7f * 0.9f);
    EXPECT_GT(push.y, 0.0f) << "the centre is taken 1 lower";
    EXPECT_EQ(far.body->GetVelocity(), glm::vec3(0.0f));
}

// A, B and C stand 2 apart, so each has both others within its reach of 10 and all three are
// armed. A barrel that has already gone off must be passed over by the chain, or they would set
// each other off again. A is exploded by the test, so only B and C score.
TEST_F(ExplosivesTest, TwoInEachOthersReachEachGoOffOnceWithOnePointForTheOneSetOff) {
    Barrel a = MakeBarrel("A", {0.0f, 1.0f, 0.0f});
    Barrel b = MakeBarrel("B", {2.0f, 1.0f, 0.0f});
    Barrel c = MakeBarrel("C", {4.0f, 1.0f, 0.0f});
    for (Barrel* barrel : {&a, &b, &c}) {
        ArmChain(*barrel);
    }
    world.Step();
    events.Clear();

    a.bomb->Explode();
    EXPECT_EQ(Explosions(a), 1);
    EXPECT_EQ(Explosions(b), 1);
    EXPECT_EQ(Explosions(c), 1);
    EXPECT_EQ(events.Count(PointUser), 2) << "one for each explosive set off by another";
}

// One barrel goes through all the cases in turn, so their order matters and the explosion counts
// add up. Here the weapon carries a trigger collider; the solid touch has its own test below.
TEST_F(ExplosivesTest, TheWeaponsTriggerSetsOffUnlessItMetAShieldAndItsTouchOnlyAnArmedOne) {
    Entity& section = world.CreateEntity("Section");
    Barrel barrel = MakeBarrel("Barrel", {0.0f, 1.0f, 0.0f}, true, 6, &section);
    barrel.bomb->exlodeOnCollision = true;
    // A weapon with a trigger around it, parked far off and teleported into the barrel.
    Entity& weapon = world.CreateEntity("Knife");
    weapon.SetTag("Weapon");
    weapon.GetTransform().SetPosition({0.0f, 1.0f, -20.0f});
    auto& trigger = weapon.AddComponent<platform::SphereCollider>();
    trigger.SetTrigger(true);
    auto& weaponBody = weapon.AddComponent<RigidBody>();
    weaponBody.SetUseGravity(false);
    auto& hits = weapon.AddComponent<throwing::WeaponTrigger>();
    world.Step();

    struct Case {
        const char* name;
        bool hitShield;
        bool exploded;
        int explosions;
    };
    // The third case needs the second to have exploded the barrel. Its collider stays on, since
    // the switch that turns it off is not set here, so the trigger can meet it again: unlike the
    // touch, this rule does not ask whether the barrel is still armed.
    const Case cases[] = {
        {"after a shield: nothing", true, false, 0},
        {"armed: goes off", false, true, 1},
        {"exploded, collider on: goes off again", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the teleport, because the flag has to be in place when the trigger meets the
        // barrel.
        hits.hasHittedShield = c.hitShield;
        weaponBody.SetPosition({0.0f, 1.0f, 0.0f});
        StepFrames(3);
        EXPECT_EQ(barrel.bomb->bombHasExploded, c.exploded);
        EXPECT_EQ(Explosions(barrel), c.explosions);
        // Taking the weapon out ends the overlap, so the next case begins with a fresh entry.
        weaponBody.SetPosition({0.0f, 1.0f, -20.0f});
        StepFrames(3);
    }
    EXPECT_EQ(barrel.root->GetParent(), nullptr) << "the trigger rule takes it off its section";
}

// The counterpart with a solid collider and no WeaponTrigger: the knife flies into the barrel, and
// the contact itself sets it off. Unlike the trigger rule, this leaves the barrel on its parent
// and ignores one that has exploded.
TEST_F(ExplosivesTest, TheWeaponsTouchSetsOffAnArmedOneInPlaceAndNotAnExplodedOne) {
    Entity& section = world.CreateEntity("Section");
    Barrel barrel = MakeBarrel("Barrel", {0.0f, 1.0f, 0.0f}, true, 6, &section);
    barrel.bomb->exlodeOnCollision = true;
    Entity& weapon = world.CreateEntity("Knife");
    weapon.SetTag("Weapon");
    weapon.GetTransform().SetPosition({0.0f, 1.0f, -3.0f});
    weapon.AddComponent<BoxCollider>().SetSize(glm::vec3(0.2f));
    auto& weaponBody = weapon.AddComponent<RigidBody>();
    weaponBody.SetUseGravity(false);
    weaponBody.SetVelocity({0.0f, 0.0f, 20.0f});
    ASSERT_TRUE(StepUntil([&] { return barrel.bomb->bombHasExploded; }, 30));
    EXPECT_EQ(barrel.root->GetParent(), &section) << "a touch leaves it where it stands";
    EXPECT_EQ(Explosions(barrel), 1);

    // Back off and in again: the exploded barrel is left alone.
    weaponBody.SetPosition({0.0f, 1.0f, -3.0f});
    // The first contact may have changed the speed, so it is set again to repeat the same
    // approach.
    weaponBody.SetVelocity({0.0f, 0.0f, 20.0f});
    StepFrames(30);
    EXPECT_EQ(Explosions(barrel), 1);
}

// With destruction off, the barrel is only deactivated after its 10 seconds, and activating it
// again must arm it. The test blows it up, waits, switches it on and compares the pieces with
// their places before the blast.
TEST_F(ExplosivesTest, KeptOnDisableItComesBackArmedWithItsDebrisAtTheRecordedPoses) {
    Barrel barrel = MakeBarrel("Barrel", {0.0f, 1.0f, 0.0f});
    barrel.bomb->destroyOnDisable = false;
    barrel.bomb->disableColliderOnExpl = true;
    // A second set apart from the one that counts explosions, so that the reset can be counted by
    // itself.
    auto& resets = barrel.root->AddComponent<FeedbackSet>();
    barrel.bomb->ResetFeedback = &resets;
    world.Step();
    // World positions are enough for the comparison later, because the barrel itself is kinematic
    // and does not move in between.
    std::vector<glm::vec3> rest;
    for (const RigidBody* piece : barrel.pieces) {
        rest.push_back(piece->GetTransform().GetPosition());
    }

    barrel.bomb->Explode();
    EXPECT_FALSE(barrel.root->GetComponent<BoxCollider>()->IsEnabled());
    EXPECT_TRUE(barrel.body->IsKinematic());
    StepSeconds(10.05);
    ASSERT_NE(barrel.root, nullptr);
    EXPECT_FALSE(barrel.root->IsActiveSelf()) << "switched off, kept";
    // Without this the later comparison would also pass if the pieces had never moved.
    EXPECT_NE(barrel.pieces[0]->GetTransform().GetPosition(), rest[0]) << "the pieces flew";

    barrel.root->SetActive(true);
    // The flag, the model and the collider are back as soon as SetActive returns. The reset
    // feedback and the pieces are checked only after the next step.
    EXPECT_FALSE(barrel.bomb->bombHasExploded);
    EXPECT_TRUE(barrel.model->IsActiveSelf());
    EXPECT_TRUE(barrel.root->GetComponent<BoxCollider>()->IsEnabled());
    world.Step();
    EXPECT_EQ(resets.GetHistory().size(), 1u) << "played once the activation is over";
    for (std::size_t i = 0; i < barrel.pieces.size(); ++i) {
        SCOPED_TRACE(i);
        const RigidBody& piece = *barrel.pieces[i];
        EXPECT_FALSE(piece.GetEntity().IsActiveSelf());
        EXPECT_TRUE(piece.IsKinematic());
        const glm::vec3 at = piece.GetTransform().GetPosition();
        EXPECT_NEAR(glm::length(at - rest[i]), 0.0f, 1e-4f);
    }
    // Armed again: it goes off as the first time did.
    StepFrames(1);
    barrel.bomb->Explode();
    EXPECT_TRUE(barrel.pieces[0]->GetEntity().IsActiveSelf());
}

// Leaves out the body, the model, the collider and the feedbacks while switching on the options
// that deal with neighbours and the collider, so the explosion has to cope with each missing part.
// The piece sits at +x, so a push away from the root shows as a positive x speed.
TEST_F(ExplosivesTest, AnExplosiveWithoutABodyIsReportedAndStillExplodesFromWhereItStands) {
    Entity& root = world.CreateEntity("Bare");
    root.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    Entity& parts = root.CreateChild("Parts");
    Entity& piece = parts.CreateChild("Piece");
    piece.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    piece.AddComponent<BoxCollider>();
    auto& pieceBody = piece.AddComponent<RigidBody>();
    pieceBody.SetKinematic(true);
    pieceBody.SetUseGravity(false);
    piece.SetActive(false);
    auto& bomb = root.AddComponent<ExlpodeMe>();
    bomb.parentParts = &parts.GetTransform();
    bomb.affectOthers = true;
    bomb.disableColliderOnExpl = true;
    world.Step();
    EXPECT_TRUE(log.Contains("EXPLOSIVE: [Bare] has no RigidBody (bombRgb)"));

    bomb.Explode();
    world.Step();
    EXPECT_GT(pieceBody.GetVelocity().x, 0.0f);
}

// Only a piece that has come loose is put back: the reset tells by the kinematic flag, not by
// whether the piece has moved.
TEST_F(ExplosivesTest, ResetMyPartsPutsLoosePiecesBackKinematicAndLeavesTheOthers) {
    Entity& group = world.CreateEntity("Group");
    group.GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 3; ++i) {
        Entity& piece = group.CreateChild("Piece" + std::to_string(i));
        piece.GetTransform().SetLocalPosition({static_cast<float>(i) * 2.0f, 0.0f, 0.0f});
        piece.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
        auto& body = piece.AddComponent<RigidBody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        bodies.push_back(&body);
    }
    auto& reset = group.AddComponent<ResetMyParts>();
    reset.ResetBomb();
    world.Step();
    ASSERT_EQ(reset.allBodies.size(), 3u);

    // Piece 0 and 1 come loose and fly; piece 2 stays kinematic but is moved by hand.
    for (int i = 0; i < 2; ++i) {
        bodies[static_cast<std::size_t>(i)]->SetKinematic(false);
        bodies[static_cast<std::size_t>(i)]->SetVelocity({0.0f, 5.0f, 0.0f});
    }
    // Moves piece 2 from (4, 0, 0) to (4, 3, 0) while it stays kinematic; the reset must leave it
    // there.
    bodies[2]->GetTransform().SetLocalPosition({4.0f, 3.0f, 0.0f});
    StepFrames(10);
    reset.ResetBomb();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const RigidBody& body = *bodies[static_cast<std::size_t>(i)];
        EXPECT_TRUE(body.IsKinematic());
        // Compared exactly, so the recorded local position must be written back as it was, not
        // approached.
        EXPECT_EQ(body.GetTransform().GetLocalPosition(),
                  glm::vec3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(bodies[2]->GetTransform().GetLocalPosition(), glm::vec3(4.0f, 3.0f, 0.0f));
}

// Breaks the same box twice: without a template it only logs and the box survives the step, with
// one it is replaced by the copy. The halves are 0.4 wide and 1 apart, so they do not touch and
// their speeds come from the break, not from a contact.
TEST_F(ExplosivesTest, BreakingABoxLeavesItsBrokenCopyInPlaceWithThePiecesFlyingApart) {
    auto broken = Entity::CreateTemplate("Broken");
    for (int i = 0; i < 2; ++i) {
        Entity& half = broken->CreateChild("Half" + std::to_string(i));
        half.GetTransform().SetLocalPosition({i == 0 ? -0.5f : 0.5f, 0.0f, 0.0f});
        half.AddComponent<BoxCollider>().SetSize(glm::vec3(0.4f));
        half.AddComponent<RigidBody>().SetUseGravity(false);
    }
    Entity& box = world.CreateEntity("Box");
    box.GetTransform().SetPosition({5.0f, 1.0f, 2.0f});
    auto& breaker = box.AddComponent<BreakBoxScript>();
    const platform::Ref<Entity> boxRef = &box;
    breaker.Break();
    EXPECT_TRUE(log.Contains("BREAKBOX: [Box] has no breakedBox")) << "without a template it stays whole";
    world.Step();
    ASSERT_TRUE(boxRef);

    breaker.breakedBox = broken.get();
    breaker.Break();
    world.Step();
    EXPECT_FALSE(boxRef);
    Entity* copy = world.Find("Broken(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(5.0f, 1.0f, 2.0f));
    // The halves start on either side of the middle, so flying apart means opposite signs on x.
    EXPECT_LT(copy->Find("Half0")->GetComponent<RigidBody>()->GetVelocity().x, 0.0f);
    EXPECT_GT(copy->Find("Half1")->GetComponent<RigidBody>()->GetVelocity().x, 0.0f);
}

// The pieces belong where the box did: a section that goes back to the pool at the end of its level
// takes them along instead of leaving them in the next level's way, one more crate each level.
TEST_F(ExplosivesTest, TheBrokenCopyBelongsToTheBoxsParentAndLeavesWithIt) {
    auto broken = Entity::CreateTemplate("Broken");
    Entity& piece = broken->CreateChild("Piece");
    piece.GetTransform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    piece.AddComponent<BoxCollider>().SetSize(glm::vec3(0.4f));
    piece.AddComponent<RigidBody>().SetUseGravity(false);
    Entity& section = world.CreateEntity("Section");
    section.GetTransform().SetPosition({10.0f, 0.0f, 20.0f});
    Entity& box = section.CreateChild("Box");
    box.GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    box.AddComponent<BreakBoxScript>().breakedBox = broken.get();
    // Taken while the box still stands in its section. Neither the box nor its copy is a root, so
    // the count must stay the same after the break.
    const std::size_t rootsBefore = world.GetRootCount();

    box.GetComponent<BreakBoxScript>()->Break();
    world.Step();
    Entity* copy = world.Find("Section/Broken(Clone)");
    ASSERT_NE(copy, nullptr) << "made in the box's section";
    EXPECT_EQ(world.GetRootCount(), rootsBefore) << "nothing new at the scene root";
    // The section's (10, 0, 20) plus the box's local (1, 2, 3).
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(11.0f, 2.0f, 23.0f)) << "where the box stood";
    // Both references are taken before the section is destroyed, to show afterwards that the copy
    // and its flying piece went with it.
    const platform::Ref<Entity> copyRef = copy;
    const platform::Ref<RigidBody> pieceBody = copy->Find("Piece")->GetComponent<RigidBody>();

    world.Destroy(section);
    world.Step();
    EXPECT_FALSE(copyRef);
    EXPECT_FALSE(pieceBody);
}

// Fixture for bonuses placed by a falling ball. The ball's SpawnBonus and the pool share the same
// coin template, so a bonus shows up as an active copy in the pool. Gravity stays on here, as the
// ball has to drop.
class SpawnBonusTest : public testing::TestWorld {
protected:
    SpawnBonusTest() {
        flow::ObjectPoolItem item;
        item.objectToPool = coin.get();
        item.amountToPool = 3;
        pool.itemsToPool.push_back(item);
        pool.parentPooledObj = &poolEntity.GetTransform();
        // Activated only after its item list and parent are set, so the pooler starts with a
        // complete setup.
        poolEntity.SetActive(true);
        ground.SetTag("Ground");
        ground.AddComponent<BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
        // The box is 1 high and centred at -0.5, which puts its upper face at y = 0.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    }

    // A ball dropped onto the ground from 1.5 up.
    Entity& DropBall() {
        Entity& ball = world.CreateEntity("Ball");
        ball.GetTransform().SetPosition({2.0f, 1.5f, 7.0f});
        ball.AddComponent<platform::SphereCollider>().SetRadius(0.25f);
        ball.AddComponent<RigidBody>();
        auto& bonus = ball.AddComponent<SpawnBonus>();
        bonus.bonusTemplate = coin.get();
        return ball;
    }

    // Lists the copies in use: idle ones in the pool are inactive, and the test on the reference
    // skips any that have been destroyed.
    [[nodiscard]] std::vector<Entity*> Placed() const {
        std::vector<Entity*> placed;
        for (const platform::Ref<Entity>& copy : pool.PooledObjects()) {
            if (copy && copy->IsActiveSelf()) {
                placed.push_back(copy.Get());
            }
        }
        return placed;
    }

    std::unique_ptr<Entity> coin = Entity::CreateTemplate("Coin");
    // Created inactive before the pooler is added, since its settings are filled in later by the
    // constructor. Members are initialised in the order written, so this must stay above the pool
    // that uses it.
    Entity& poolEntity = [this]() -> Entity& {
        Entity& e = world.CreateEntity("Pool");
        e.SetActive(false);
        return e;
    }();
    flow::ObjectPooler& pool = poolEntity.AddComponent<flow::ObjectPooler>();
    Entity& ground = world.CreateEntity("Ground");
};

TEST_F(SpawnBonusTest, EachTouchOfTheGroundPlacesABonusTurnedByTheGroundsZone) {
    struct Case {
        const char* name;
        bool zone;
        flow::ZoneType type;
        float yaw;
    };
    const Case cases[] = {
        {"enemy zone", true, flow::ZoneType::ENEMY, 180.0f},
        {"player zone", true, flow::ZoneType::PLAYER, 0.0f},
        {"no zone (last: it takes the zone away)", false, flow::ZoneType::ENEMY, 0.0f},
    };
    auto& zone = ground.AddComponent<flow::CountPoints>();
    // Switched off, the component does no work of its own, yet its zone must still be read when
    // the bonus is turned.
    zone.SetEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the bonus of the case before; otherwise the wait for a placed one would end at
        // once with the old copy.
        pool.DisableAll();
        if (c.zone) {
            zone.curZone = c.type;
        } else {
            world.Destroy(zone);
            world.Step();
        }
        Entity& ball = DropBall();
        ASSERT_TRUE(StepUntil([&] { return !Placed().empty(); }, 120));
        const Entity& bonus = *Placed().front();
        EXPECT_EQ(bonus.GetTransform().GetPosition().y, SpawnBonus::BonusHeight);
        // The height is a fixed constant and is compared exactly, while x follows the ball, which
        // may drift a little.
        EXPECT_NEAR(bonus.GetTransform().GetPosition().x, 2.0f, 0.05f);
        EXPECT_NEAR(bonus.GetTransform().GetEulerAngles().y, c.yaw, 1e-3f);
        // Removed so that it cannot touch the ground again and place a bonus in the next case.
        world.Destroy(ball);
        world.Step();
    }
}

// The first bonus stays active, so the second contact has to bring the count to 2. This shows that
// SpawnBonus is not used up by its first touch.
TEST_F(SpawnBonusTest, TouchingTheGroundTwicePlacesTwoBonuses) {
    Entity& ball = DropBall();
    ASSERT_TRUE(StepUntil([&] { return Placed().size() == 1; }, 120));
    // Lift it off and let it fall again: a second contact.
    ball.GetComponent<RigidBody>()->SetPosition({2.0f, 1.5f, 7.0f});
    // Clears the speed left from the first landing, so the ball falls from rest as before.
    ball.GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
    ASSERT_TRUE(StepUntil([&] { return Placed().size() == 2; }, 120));
}

} // namespace
} // namespace sky::targets
