// Where a 2D collider stands in the world and what it overlaps: boxes by separating axes, circles
// by distance, boxes against circles by the nearest point, each placed by its entity's transform.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "Physics2DFixture.h"

namespace sky::platform {
namespace {

enum class Kind { Box, Circle };

// Filled by position in BoxAt and CircleAt, so the order of the first four fields matters. Offset
// and scale keep their neutral defaults unless a wrapper below changes them.
struct PlacedShape {
    Kind kind = Kind::Box;
    glm::vec3 position{0.0f};
    // Turn about z, degrees.
    float turn = 0.0f;
    // A box's size; a circle's radius is x.
    glm::vec2 size{1.0f, 1.0f};
    // In the entity's own space: Make hands it to the collider, so the entity's turn and scale act
    // on it too. An offset of (2, 0) on an entity turned 90 degrees puts the shape at (0, 2).
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f, 1.0f};
};

PlacedShape BoxAt(glm::vec3 position, glm::vec2 size = {1.0f, 1.0f}, float turn = 0.0f) {
    return {Kind::Box, position, turn, size};
}

// The radius travels in size.x, where Make reads it back; the zero in y is not used.
PlacedShape CircleAt(glm::vec3 position, float radius) {
    return {Kind::Circle, position, 0.0f, {radius, 0.0f}};
}

PlacedShape Offset(PlacedShape shape, glm::vec2 offset) {
    shape.offset = offset;
    return shape;
}

// Only records the scale. Nesting Scaled and Turned in either order gives the same shape, because
// Make sets both on one transform, where the scale acts along the entity's own axes before the
// turn.
PlacedShape Scaled(PlacedShape shape, glm::vec2 scale) {
    shape.scale = scale;
    return shape;
}

PlacedShape Turned(PlacedShape shape, float turn) {
    shape.turn = turn;
    return shape;
}

// Turns a PlacedShape into a listening entity. Only a trigger gets a body, kinematic and never
// sleeping by Body's defaults, so a pair made of one trigger and one solid has exactly the one
// trigger and one moving body it needs to react.
class ShapeOverlap : public Physics2DTest {
protected:
    Entity& Make(const char* name, const PlacedShape& shape, bool trigger) {
        Entity& entity = world.CreateEntity(name);
        Transform& transform = entity.GetTransform();
        transform.SetPosition(shape.position);
        transform.SetEulerAngles({0.0f, 0.0f, shape.turn});
        transform.SetLocalScale({shape.scale, 1.0f});
        // Held as the base type so that offset and trigger are set once for both kinds of shape.
        Collider2D* collider = nullptr;
        if (shape.kind == Kind::Box) {
            auto& box = entity.AddComponent<BoxCollider2D>();
            box.size = shape.size;
            collider = &box;
        } else {
            auto& circle = entity.AddComponent<CircleCollider2D>();
            circle.radius = shape.size.x;
            collider = &circle;
        }
        collider->offset = shape.offset;
        collider->isTrigger = trigger;
        if (trigger) {
            Body(entity);
        }
        Listen(entity);
        return entity;
    }
};

TEST_F(ShapeOverlap, PairsOfShapesOverlapExactlyWhereTheirInteriorsMeet) {
    struct Row {
        const char* name;
        PlacedShape a;
        PlacedShape b;
        bool overlaps;
    };
    // Several rows are chosen so that a test of bounds alone would give the wrong answer. Two unit
    // diamonds 1.2 apart in x and y have bounds reaching 0.707 each, which overlap, yet along the
    // diagonal they are 1.70 apart and reach only 0.5 each. A circle of radius 0.5 at (0.9, 0.9)
    // is 0.57 from the corner at (0.5, 0.5) and misses; at (0.8, 0.8) it is 0.42 away and hits.
    // Rows that merely touch, or have no width or radius, expect no overlap.
    const Row rows[] = {
        {"circles overlapping", CircleAt({0, 0, 0}, 0.5f), CircleAt({0.9f, 0, 0}, 0.5f), true},
        {"circles apart", CircleAt({0, 0, 0}, 0.5f), CircleAt({1.1f, 0, 0}, 0.5f), false},
        {"circles only touching", CircleAt({0, 0, 0}, 0.5f), CircleAt({1, 0, 0}, 0.5f), false},
        {"boxes overlapping at a corner", BoxAt({0, 0, 0}), BoxAt({0.9f, 0.9f, 0}), true},
        {"boxes sharing an edge", BoxAt({0, 0, 0}), BoxAt({1, 0, 0}), false},
        {"diamonds whose bounds overlap", BoxAt({0, 0, 0}, {1, 1}, 45), BoxAt({1.2f, 1.2f, 0}, {1, 1}, 45),
         false},
        {"diamond and square whose bounds overlap", BoxAt({0, 0, 0}, {1, 1}, 45), BoxAt({1, 1, 0}), false},
        {"diamond tip inside a square", BoxAt({0, 0, 0}, {1, 1}, 45), BoxAt({0.9f, 0, 0}), true},
        {"thin box turned upright reaches above", BoxAt({0, 0, 0}, {4, 0.2f}, 90),
         CircleAt({0, 1.5f, 0}, 0.2f), true},
        {"thin box turned upright misses beside", BoxAt({0, 0, 0}, {4, 0.2f}, 90),
         CircleAt({1.5f, 0, 0}, 0.2f), false},
        {"circle off a box corner", BoxAt({0, 0, 0}), CircleAt({0.9f, 0.9f, 0}, 0.5f), false},
        {"circle over a box corner", BoxAt({0, 0, 0}), CircleAt({0.8f, 0.8f, 0}, 0.5f), true},
        {"small circle deep inside a box", BoxAt({0, 0, 0}, {4, 4}), CircleAt({0.5f, 0.3f, 0}, 0.1f), true},
        {"circle on a turned box's long axis", BoxAt({0, 0, 0}, {2, 0.2f}, 45),
         CircleAt({0.6f, 0.6f, 0}, 0.1f), true},
        {"circle beside a turned box, inside its bounds", BoxAt({0, 0, 0}, {2, 0.2f}, 45),
         CircleAt({0.6f, -0.6f, 0}, 0.1f), false},
        {"far apart in z only", BoxAt({0, 0, -5}), CircleAt({0.3f, 0, 100}, 0.25f), true},
        {"offset moves the box", Offset(BoxAt({0, 0, 0}), {2, 0}), CircleAt({2, 0, 0}, 0.25f), true},
        {"offset turns with its entity, away", Offset(BoxAt({0, 0, 0}, {1, 1}, 90), {2, 0}),
         CircleAt({2, 0, 0}, 0.25f), false},
        {"offset turns with its entity, onto", Offset(BoxAt({0, 0, 0}, {1, 1}, 90), {2, 0}),
         CircleAt({0, 2, 0}, 0.25f), true},
        {"scaled circle", Scaled(CircleAt({0, 0, 0}, 0.5f), {3, 3}), BoxAt({1.2f, 0, 0}, {0.2f, 0.2f}), true},
        {"circle grows with its larger scale", Scaled(CircleAt({0, 0, 0}, 0.5f), {1, 3}),
         BoxAt({1.2f, 0, 0}, {0.2f, 0.2f}), true},
        {"box stretched in y", Scaled(BoxAt({0, 0, 0}), {1, 3}), CircleAt({0, 1.3f, 0}, 0.1f), true},
        {"box stretched in y, then turned", Turned(Scaled(BoxAt({0, 0, 0}), {1, 3}), 90),
         CircleAt({0, 1.3f, 0}, 0.1f), false},
        {"mirrored box mirrors its offset", Offset(Scaled(BoxAt({0, 0, 0}), {-1, 1}), {1, 0}),
         CircleAt({-1, 0, 0}, 0.1f), true},
        {"box with no width", BoxAt({0, 0, 0}, {0, 2}), CircleAt({0, 0, 0}, 1.0f), false},
        {"circle with no radius", CircleAt({0, 0, 0}, 0.0f), BoxAt({0, 0, 0}), false},
    };
    // Each pair both ways round, so neither the shape order nor the side with the body matters.
    for (const Row& row : rows) {
        // Swaps which side is the trigger with the body. A is still created first both times, so
        // the expected order of lines does not change.
        for (const bool aIsTheArea : {true, false}) {
            Entity& a = Make("A", row.a, aIsTheArea);
            Entity& b = Make("B", row.b, !aIsTheArea);
            PhysicsSteps(1);
            EXPECT_EQ(Physics().IsTouching(*a.GetComponent<Collider2D>(), *b.GetComponent<Collider2D>()),
                      row.overlaps)
                << row.name << (aIsTheArea ? "" : ", other way round");
            // Compared in order, A's line before B's, and both sides hear the entry whichever of
            // them is the trigger.
            const Lines expected = row.overlaps ? Lines{"A.Enter(B)", "B.Enter(A)"} : Lines{};
            EXPECT_EQ(Take(), expected) << row.name << (aIsTheArea ? "" : ", other way round");
            world.Destroy(a);
            world.Destroy(b);
            // Every row is placed near the same origin, so a shape left over from this round could
            // overlap the next pair and add lines to its journal.
            world.Step();
        }
    }
}

// Checks the computed shape against hand-worked numbers first, then lets a step find the same
// shape through its trigger callbacks.
TEST_F(ShapeOverlap, AChildsShapeFollowsItsParentsPositionTurnAndScale) {
    Entity& parent = world.CreateEntity("Arm");
    parent.GetTransform().SetPosition({5.0f, 0.0f, 3.0f});
    parent.GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    Entity& child = parent.CreateChild("Blade");
    child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& box = child.AddComponent<BoxCollider2D>();
    box.size = {1.0f, 0.5f};
    box.offset = {0.5f, 0.0f};

    // Local x points along world y; the offset and the size double with the parent's scale.
    const Shape2D shape = box.WorldShape();
    // The child's local x of 1 doubles to 2 and the offset of 0.5 doubles to 1. Turned by 90
    // degrees, both run along y, so the centre is (5, 0 + 2 + 1) = (5, 3).
    EXPECT_NEAR(shape.center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(shape.center.y, 3.0f, 1e-5f);
    EXPECT_NEAR(shape.axisX.x, 0.0f, 1e-5f);
    EXPECT_NEAR(shape.axisX.y, 1.0f, 1e-5f);
    // Half extents are measured along the shape's own axes, so the turn does not swap them: 1 × 2
    // / 2 = 1 and 0.5 × 2 / 2 = 0.5.
    EXPECT_NEAR(shape.halfExtents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(shape.halfExtents.y, 0.5f, 1e-5f);
    // The bounds follow the world axes, so here the turn does swap the sides: x starts at 5 - 0.5
    // and y ends at 3 + 1.
    EXPECT_NEAR(shape.bounds.min.x, 4.5f, 1e-5f);
    EXPECT_NEAR(shape.bounds.max.y, 4.0f, 1e-5f);

    // Moving the parent moves the shape the next step.
    box.isTrigger = true;
    // The body goes on the parent and the journal on the child. The parent and the ball have no
    // journal, so one line is expected per step.
    Body(parent);
    Listen(child);
    // Spans y from 3.85 to 3.95, just under the box's top at 4, so it is hit only if the parent's
    // turn and scale both reached the shape.
    Circle("Ball", {5.0f, 3.9f}, 0.05f);
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Lines{"Blade.Enter(Ball)"}));
    // The box now covers x from 7.5 to 8.5, well clear of the ball at 5, so the pair ends with an
    // exit.
    parent.GetTransform().SetPosition({8.0f, 0.0f, 3.0f});
    PhysicsSteps(1);
    EXPECT_EQ(Take(), (Lines{"Blade.Exit(Ball)"}));
}

TEST_F(ShapeOverlap, ANegativeSizeIsTakenAsItsSizeAndWarnedAboutOnce) {
    Entity& area = Box("Area", {0.0f, 0.0f}, {-1.0f, 1.0f}, true);
    Body(area);
    Listen(area);
    // The valid radius is replaced before the first step, so no step sees 0.25. Taken as 0.25
    // again, the circle covers x from 0.05 to 0.55 and overlaps the area, which ends at 0.5.
    Circle("Ball", {0.3f, 0.0f}, 0.25f).GetComponent<CircleCollider2D>()->radius = -0.25f;
    PhysicsSteps(3);
    EXPECT_EQ(Take(), (Lines{"Area.Enter(Ball)", "Area.Stay(Ball)", "Area.Stay(Ball)"}));
    // Three steps have read the negative size by now, so a count of one shows that the warning is
    // not repeated each step.
    EXPECT_EQ(log.CountExactly(
                  "Physics2D: BoxCollider2D on 'Area' has a negative size; its absolute value is used"),
              1);
    EXPECT_EQ(log.CountExactly(
                  "Physics2D: CircleCollider2D on 'Ball' has a negative radius; its absolute value is used"),
              1);
}

TEST_F(ShapeOverlap, AShapeAtABrokenPositionOverlapsNothingAndTheRestGoOn) {
    Entity& area = Box("Area", {0.0f, 0.0f}, {4.0f, 4.0f}, true);
    Body(area);
    Listen(area);
    // Every ordered comparison with NaN is false, so NaN keys among ordinary ones break the
    // consistent ordering a sort relies on and could misplace the healthy shapes too.
    const float broken = std::numeric_limits<float>::quiet_NaN();
    // Enough of them that the sweep's sort is a real sort, not a short insertion.
    for (int i = 0; i < 40; ++i) {
        Circle("Lost", {0.0f, 0.0f}, 0.25f).GetTransform().SetPosition({broken, 0.1f * i, 0.0f});
    }
    Circle("Ball", {1.0f, 0.0f}, 0.25f);
    // Its position is finite and inside the area; only its y scale is broken. A circle grows with
    // its larger scale, so the bad value must rule the shape out even though x is fine.
    Circle("Spot", {-1.0f, 0.0f}, 0.25f).GetTransform().SetLocalScale({1.0f, broken, 1.0f});
    PhysicsSteps(1);
    // One line in all: the ball, created after the forty lost circles, is still found, and neither
    // they nor the spot are reported.
    EXPECT_EQ(Take(), (Lines{"Area.Enter(Ball)"}));
}

} // namespace
} // namespace sky::platform
