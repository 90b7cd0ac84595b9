/*
 * Builds flat boxes and circles with their bounds, and tests two of them for overlap. Box and
 * Circle fill in the bounds along with the shape, and Overlaps relies on them to reject distant
 * pairs before it picks the exact test by kind. The tests compare strictly, so shapes that merely
 * touch stay apart.
 */
#include "platform/physics2d/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace sky::platform {

namespace {

bool HasArea(const Shape2D& box) {
    return box.halfExtents.x > 0.0f && box.halfExtents.y > 0.0f;
}

// Half the length of a box's shadow on a unit axis.
float ProjectedRadius(const Shape2D& box, glm::vec2 axis) {
    return box.halfExtents.x * std::abs(glm::dot(box.axisX, axis)) +
           box.halfExtents.y * std::abs(glm::dot(box.AxisY(), axis));
}

// Separating axes: two convex boxes are apart exactly when the shadows on one of the four edge
// normals do not meet.
bool BoxesOverlap(const Shape2D& a, const Shape2D& b) {
    // A box flattened to a line would still pass the axis tests when it crosses the other box, so
    // it is ruled out first.
    if (!HasArea(a) || !HasArea(b)) {
        return false;
    }
    const glm::vec2 between = b.center - a.center;
    const glm::vec2 axes[] = {a.axisX, a.AxisY(), b.axisX, b.AxisY()};
    for (const glm::vec2 axis : axes) {
        const float distance = std::abs(glm::dot(between, axis));
        // Two unturned boxes with half widths 1 and 2 have a summed radius of 3 on x: centres 3
        // apart only touch, 2.9 apart still meet.
        if (distance >= ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) {
            return false;
        }
    }
    return true;
}

// The point of the box nearest the circle's centre, found in the box's own axes.
bool CircleOverlapsBox(const Shape2D& circle, const Shape2D& box) {
    if (!HasArea(box)) {
        return false;
    }
    const glm::vec2 offset = circle.center - box.center;
    const glm::vec2 local{glm::dot(offset, box.axisX), glm::dot(offset, box.AxisY())};
    // A centre inside the box is its own nearest point, so the gap is zero and any positive radius
    // overlaps.
    const glm::vec2 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    const glm::vec2 gap = local - nearest;
    return glm::dot(gap, gap) < circle.radius * circle.radius;
}

bool CirclesOverlap(const Shape2D& a, const Shape2D& b) {
    const glm::vec2 between = b.center - a.center;
    const float reach = a.radius + b.radius;
    return glm::dot(between, between) < reach * reach;
}

} // namespace

Shape2D Shape2D::Box(glm::vec2 center, glm::vec2 axisX, glm::vec2 halfExtents) {
    Shape2D box;
    box.kind = Kind::Box;
    box.center = center;
    box.axisX = axisX;
    box.halfExtents = halfExtents;
    // A turned box reaches further than its half extents: a 1 by 1 half size turned 45 degrees
    // reaches about 1.41 on both axes.
    const glm::vec2 reach{ProjectedRadius(box, {1.0f, 0.0f}), ProjectedRadius(box, {0.0f, 1.0f})};
    box.bounds = {center - reach, center + reach};
    return box;
}

Shape2D Shape2D::Circle(glm::vec2 center, float radius) {
    Shape2D circle;
    circle.kind = Kind::Circle;
    circle.center = center;
    circle.radius = radius;
    circle.bounds = {center - radius, center + radius};
    return circle;
}

bool Overlaps(const Shape2D& a, const Shape2D& b) {
    if (!a.bounds.Overlaps(b.bounds)) {
        return false;
    }
    if (a.kind == Shape2D::Kind::Circle) {
        return b.kind == Shape2D::Kind::Circle ? CirclesOverlap(a, b) : CircleOverlapsBox(a, b);
    }
    return b.kind == Shape2D::Kind::Circle ? CircleOverlapsBox(b, a) : BoxesOverlap(a, b);
}

} // namespace sky::platform
