// Axis-aligned boxes as colliders report them: overlap, touching and the nearest point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/Bounds.h"

namespace sky::platform {
namespace {

// Compares one unit box with others placed inside, across, against and away from it, then asks it
// for nearest points. Boxes are given by their corners but kept as a centre and half sizes.
TEST(BoundsTest, BoxesOverlapWhenTheyShareAPointTouchingIncluded) {
    const Bounds unit = Bounds::FromMinMax({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(unit.center, glm::vec3(0.5f));
    EXPECT_EQ(unit.extents, glm::vec3(0.5f));
    struct Case {
        std::string name;
        Bounds other;
        bool intersects;
    };
    const std::vector<Case> cases = {
        {"inside", Bounds::FromMinMax({0.25f, 0.25f, 0.25f}, {0.75f, 0.75f, 0.75f}), true},
        {"overlapping a corner", Bounds::FromMinMax({0.5f, 0.5f, 0.5f}, {2.0f, 2.0f, 2.0f}), true},
        {"touching a face", Bounds::FromMinMax({1.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 1.0f}), true},
        {"apart on one axis only", Bounds::FromMinMax({0.0f, 0.0f, 1.5f}, {1.0f, 1.0f, 2.0f}), false},
        {"a flat box through the middle", Bounds::FromMinMax({-1.0f, 0.5f, -1.0f}, {2.0f, 0.5f, 2.0f}), true},
    };
    // Asked both ways round, so a test that only looks for one box's corners inside the other
    // would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit.Intersects(c.other), c.intersects);
        EXPECT_EQ(c.other.Intersects(unit), c.intersects) << "overlap is symmetric";
    }
    // Each axis is clamped on its own: 3 comes down to 1, 0.5 stays, and -1 goes up to 0. A point
    // already inside comes back unchanged.
    EXPECT_EQ(unit.ClosestPoint({3.0f, 0.5f, -1.0f}), glm::vec3(1.0f, 0.5f, 0.0f));
    EXPECT_EQ(unit.ClosestPoint({0.2f, 0.3f, 0.4f}), glm::vec3(0.2f, 0.3f, 0.4f));
}

} // namespace
} // namespace sky::platform
