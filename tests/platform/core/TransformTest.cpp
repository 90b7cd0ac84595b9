// Poses through the hierarchy, and re-parenting with or without keeping the world pose.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// The tolerance is absolute and per component, and angles are not wrapped: 360 against 0 degrees
// fails although both are the same turn.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

class Transforms : public TestWorld {
protected:
    // Runs after both entities below exist. The child keeps its untouched local pose, so every
    // change made here shows up in its world pose.
    Transforms() {
        // Parent at (10, 0, 0), turned 90 degrees about y (its forward is world +x), scaled 2.
        parent.GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        parent.GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    }
    Entity& parent = world.CreateEntity("Parent");
    // Must stay declared after parent, which its initialiser uses.
    Entity& child = parent.CreateChild("Child");
};

TEST_F(Transforms, WorldPoseComposesThroughTheParent) {
    Transform& t = child.GetTransform();
    t.SetLocalPosition({0.0f, 0.0f, 1.0f});
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's 10 to
    // x = 12.
    ExpectNear(t.GetPosition(), {12.0f, 0.0f, 0.0f});
    ExpectNear(t.Forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(t.GetLossyScale(), glm::vec3(2.0f));

    t.SetPosition({10.0f, 4.0f, 0.0f});
    // The way back: world (10, 4, 0) less the parent's position is (0, 4, 0), the turn about y
    // leaves it alone, and dividing by the scale gives 2.
    ExpectNear(t.GetLocalPosition(), {0.0f, 2.0f, 0.0f});
    ExpectNear(t.GetEulerAngles(), {0.0f, 90.0f, 0.0f});
    ExpectNear(t.GetLocalEulerAngles(), {0.0f, 0.0f, 0.0f});
}

TEST_F(Transforms, PointsAndDirectionsGoBetweenLocalAndWorldAndBack) {
    Transform& t = child.GetTransform();
    // Puts the child at world (10, 2, 0). The point (0, 0, 1) is then (0, 1, 1) in the parent, (0,
    // 2, 2) scaled and (2, 2, 0) turned, which lands on (12, 2, 0).
    t.SetLocalPosition({0.0f, 1.0f, 0.0f});
    // Points take the whole pose (scale 2, turned, moved); directions only the turn.
    ExpectNear(t.TransformPoint({0.0f, 0.0f, 1.0f}), {12.0f, 2.0f, 0.0f});
    // The length stays 1 in spite of the scale of 2.
    ExpectNear(t.TransformDirection({0.0f, 0.0f, 1.0f}), {1.0f, 0.0f, 0.0f});
    ExpectNear(t.InverseTransformDirection({1.0f, 0.0f, 0.0f}), {0.0f, 0.0f, 1.0f});
    const glm::vec3 somewhere{3.0f, -2.0f, 7.5f};
    ExpectNear(t.InverseTransformPoint(t.TransformPoint(somewhere)), somewhere);
    // The matrix has to agree with InverseTransformPoint. The w of 1 makes it apply the
    // translation as well.
    ExpectNear(glm::vec3(t.WorldToLocalMatrix() * glm::vec4(t.TransformPoint(somewhere), 1.0f)), somewhere);
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Entity& loose = world.CreateEntity("Loose");
    loose.GetTransform().SetPosition({10.0f, 0.0f, 4.0f});

    // Keeping the world pose means rewriting the local one against the parent: position (-2, 0,
    // 0), scale 0.5 and a yaw of -90 degrees cancel the parent's offset, scale and turn.
    loose.GetTransform().SetParent(&parent.GetTransform(), true);
    ExpectNear(loose.GetTransform().GetPosition(), {10.0f, 0.0f, 4.0f});
    ExpectNear(loose.GetTransform().GetLossyScale(), glm::vec3(1.0f));
    ExpectNear(loose.GetTransform().Forward(), {0.0f, 0.0f, 1.0f});

    loose.GetTransform().SetParent(nullptr, true);
    EXPECT_EQ(loose.GetParent(), nullptr);
    ExpectNear(loose.GetTransform().GetPosition(), {10.0f, 0.0f, 4.0f});

    loose.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
    // With false the local numbers stay as they are and the world pose jumps: (0, 0, 1) under this
    // parent is (12, 0, 0), as in the first test.
    loose.GetTransform().SetParent(&parent.GetTransform(), false);
    ExpectNear(loose.GetTransform().GetLocalPosition(), {0.0f, 0.0f, 1.0f});
    ExpectNear(loose.GetTransform().GetPosition(), {12.0f, 0.0f, 0.0f});
}

TEST_F(Transforms, MovingUnderAnInactiveParentDeactivatesInTheHierarchy) {
    Entity& loose = world.CreateEntity("Loose");
    parent.SetActive(false);
    loose.GetTransform().SetParent(&parent.GetTransform());
    // Re-parenting leaves the entity's own flag alone. Only the state worked out through the
    // hierarchy changes, so activating the parent is a separate matter from activating this
    // entity.
    EXPECT_TRUE(loose.IsActiveSelf());
    EXPECT_FALSE(loose.IsActiveInHierarchy());
    // A path lookup also has to reach entities below an inactive parent.
    EXPECT_EQ(world.Find("Parent/Loose"), &loose);
    // Loose was a second root until it moved, and Child never was one.
    EXPECT_EQ(world.GetRootCount(), 1u);
}

TEST_F(Transforms, LookAtTurnsForwardOntoTheTargetWithUpKeptUp) {
    Transform& t = world.CreateEntity("Eye").GetTransform();
    t.LookAt({0.0f, 0.0f, -5.0f});
    ExpectNear(t.Forward(), {0.0f, 0.0f, -1.0f});
    // Facing backwards must come from a half turn about y. Pitching over the top would give the
    // same forward but point up downwards.
    ExpectNear(t.Up(), {0.0f, 1.0f, 0.0f});
    // Five down over five ahead is 45 degrees. The transform still faces backwards from the first
    // call, and nothing of that yaw may remain.
    t.LookAt({0.0f, -5.0f, 5.0f});
    // Looking down is a positive pitch.
    ExpectNear(t.GetEulerAngles(), {45.0f, 0.0f, 0.0f});
}

// Physics mirrors poses and relies on the stamps to notice every move made by game code,
// including moves of an ancestor, and on reads leaving them alone.
TEST_F(Transforms, EveryChangeToTheChainMarksTheWorldPoseAsChanged) {
    Entity& other = world.CreateEntity("Other");
    Transform& t = child.GetTransform();
    struct Case {
        const char* what;
        std::function<void()> change;
        // Whether the stamp must move, which is not the same as the pose differing: going back to
        // the old parent keeps the world pose and still counts as a change.
        bool moves;
    };
    // The cases run in order on the same entities and build on each other. In particular, the one
    // that returns to the old parent undoes the re-parenting just before it.
    const Case cases[] = {
        {"local position",
         [&] {
             t.SetLocalPosition({1.0f, 2.0f, 3.0f});
         },
         true},
        {"local rotation",
         [&] {
             t.SetLocalEulerAngles({0.0f, 10.0f, 0.0f});
         },
         true},
        {"local scale", [&] { t.SetLocalScale(glm::vec3(3.0f)); }, true},
        {"world position",
         [&] {
             t.SetPosition({0.0f, 1.0f, 0.0f});
         },
         true},
        {"world rotation", [&] { t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }, true},
        {"rotate",
         [&] {
             t.Rotate({0.0f, 5.0f, 0.0f});
         },
         true},
        {"translate",
         [&] {
             t.Translate({1.0f, 0.0f, 0.0f});
         },
         true},
        {"look at",
         [&] {
             t.LookAt({0.0f, 0.0f, 50.0f});
         },
         true},
        {"parent moved",
         [&] {
             // No setter of the child is called, so the change can only be found by looking up the
             // chain.
             parent.GetTransform().SetLocalPosition({0.0f, 0.0f, 7.0f});
         },
         true},
        {"parent scaled", [&] { parent.GetTransform().SetLocalScale(glm::vec3(1.0f)); }, true},
        {"new parent, local pose kept", [&] { t.SetParent(&other.GetTransform(), false); }, true},
        {"back to the old parent", [&] { t.SetParent(&parent.GetTransform(), true); }, true},
        {"reads only", [&] { (void)t.GetPosition(), (void)t.GetRotation(), (void)t.LocalToWorldMatrix(); },
         false},
        {"an unrelated entity moved",
         [&] {
             // Holds only because the child is back under its old parent by now; two cases earlier
             // this entity was its ancestor.
             other.GetTransform().SetPosition({5.0f, 5.0f, 5.0f});
         },
         false},
    };
    for (const Case& c : cases) {
        // The stamp is common to all transforms. Taking it right before the change keeps the moves
        // of earlier cases out of the answer.
        const std::uint64_t before = Transform::LatestChangeStamp();
        c.change();
        EXPECT_EQ(t.WorldPoseChangedSince(before), c.moves) << c.what;
    }
}

// Physics asks every member once per step within one walk: an answer kept for a shared ancestor
// must never hide a change made after it was kept, by the transform itself or by any ancestor.
TEST_F(Transforms, AWalkAnswersAsTheChainDoesAfterEveryChange) {
    Entity& other = world.CreateEntity("Other");
    Entity& sibling = parent.CreateChild("Sibling");
    Entity& grandchild = child.CreateChild("Grandchild");
    // The chain under test is Parent, Child, Grandchild. Sibling hangs beside Child, and Other is
    // a root of its own.
    Transform& t = grandchild.GetTransform();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moves;
    };
    // Order matters here too: the last two cases expect the chain to run through Other, as the
    // re-parenting case left it.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"its own position",
         [&] {
             t.SetLocalPosition({1.0f, 0.0f, 0.0f});
         },
         true},
        {"the parent's rotation",
         [&] {
             child.GetTransform().SetLocalEulerAngles({0.0f, 5.0f, 0.0f});
         },
         true},
        {"the root's scale", [&] { parent.GetTransform().SetLocalScale(glm::vec3(3.0f)); }, true},
        {"a sibling of the parent",
         [&] {
             sibling.GetTransform().SetLocalPosition({0.0f, 2.0f, 0.0f});
         },
         false},
        {"the parent moved under another root",
         [&] { child.GetTransform().SetParent(&other.GetTransform()); }, true},
        {"the new root moved",
         [&] {
             other.GetTransform().SetPosition({0.0f, 0.0f, 9.0f});
         },
         true},
        {"the old root moved",
         [&] {
             // Parent is no longer above the grandchild, so an answer still tied to the old chain
             // would show up here as a false move.
             parent.GetTransform().SetPosition({0.0f, 0.0f, 9.0f});
         },
         false},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = Transform::LatestChangeStamp();
        Transform::BeginChangeWalk();
        // Kept: the sibling shares the root, the grandchild every ancestor.
        ASSERT_FALSE(sibling.GetTransform().WorldPoseChangedInWalkSince(before)) << c.what;
        // Both questions are asked before the change so that "unchanged" is already kept for the
        // shared ancestors. The checks after the change then fail if a stale answer is reused.
        ASSERT_FALSE(t.WorldPoseChangedInWalkSince(before)) << c.what;
        c.change();
        EXPECT_EQ(t.WorldPoseChangedSince(before), c.moves) << c.what;
        // Still the same walk, so the kept answers must give way to the newer change. The line
        // above gives the answer without a walk for comparison.
        EXPECT_EQ(t.WorldPoseChangedInWalkSince(before), c.moves) << c.what;
        Transform::BeginChangeWalk();
        // A fresh walk with the old stamp must find the same change again: starting a walk does
        // not mark anything as seen.
        EXPECT_EQ(t.WorldPoseChangedInWalkSince(before), c.moves) << c.what << ", in a new walk";
    }
}

} // namespace
} // namespace sky::platform
