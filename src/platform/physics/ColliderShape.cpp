/*
 * Builds box, sphere and capsule descriptions and answers geometric questions about them: volume,
 * world bounds and overlap with a sphere. A shape holds only its kind, sizes and axis; position
 * and rotation arrive separately as a Pose, which carries no scale, so the sizes must already be
 * in world units. The kind decides which sizes count. A capsule is treated as a segment thickened
 * by its radius, and bounds and overlap both build that segment from AxisDirection and
 * HalfSegment.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

namespace sky::platform {

ColliderShape ColliderShape::Box(glm::vec3 halfExtents) {
    ColliderShape shape;
    shape.kind = ShapeKind::Box;
    shape.halfExtents = halfExtents;
    return shape;
}

ColliderShape ColliderShape::Sphere(float radius) {
    ColliderShape shape;
    shape.kind = ShapeKind::Sphere;
    shape.radius = radius;
    return shape;
}

ColliderShape ColliderShape::Capsule(float radius, float height, CapsuleAxis axis) {
    ColliderShape shape;
    shape.kind = ShapeKind::Capsule;
    shape.radius = radius;
    // Both caps must fit: radius 1 with height 1.5 is raised to height 2, which is a plain ball.
    shape.height = std::max(height, 2.0f * radius);
    shape.axis = axis;
    return shape;
}

float ColliderShape::SmallestHalfSize() const {
    switch (kind) {
    case ShapeKind::Box:
        return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    case ShapeKind::Sphere:
    case ShapeKind::Capsule:
        return radius;
    }
    return radius;
}

float ColliderShape::HalfSegment() const {
    // Distance from the middle to the centre of either cap: height 2 and radius 0.5 give 0.5. The
    // clamp keeps it from going negative.
    return kind == ShapeKind::Capsule ? std::max(0.0f, height * 0.5f - radius) : 0.0f;
}

glm::vec3 ColliderShape::AxisDirection() const {
    glm::vec3 direction(0.0f);
    direction[static_cast<int>(axis)] = 1.0f;
    return direction;
}

float ColliderShape::Volume() const {
    constexpr float pi = glm::pi<float>();
    const float ball = 4.0f / 3.0f * pi * radius * radius * radius;
    switch (kind) {
    case ShapeKind::Box:
        return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
    case ShapeKind::Sphere:
        return ball;
    case ShapeKind::Capsule:
        // The two caps make one whole ball, and the cylinder between them is twice HalfSegment
        // long.
        return ball + pi * radius * radius * 2.0f * HalfSegment();
    }
    return ball;
}

Bounds WorldBounds(const ColliderShape& shape, const Pose& pose) {
    switch (shape.kind) {
    case ShapeKind::Box: {
        // Each world axis gathers the box's half extents through the absolute rotation.
        const glm::mat3 turn = glm::mat3_cast(pose.rotation);
        glm::vec3 extents(0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            // turn[axis] is a matrix column, the world direction of that box axis. Half extents of
            // 1 turned 45 degrees about Y reach about 1.41 on X and Z.
            extents += glm::abs(turn[axis]) * shape.halfExtents[axis];
        }
        return {pose.position, extents};
    }
    case ShapeKind::Sphere:
        return {pose.position, glm::vec3(shape.radius)};
    case ShapeKind::Capsule: {
        const glm::vec3 tip = pose.rotation * (shape.AxisDirection() * shape.HalfSegment());
        // The segment ends at plus and minus tip, so the absolute value covers both ends.
        return {pose.position, glm::abs(tip) + glm::vec3(shape.radius)};
    }
    }
    return {pose.position, glm::vec3(0.0f)};
}

namespace {

glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 point) {
    const glm::vec3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    // A capsule no taller than its two caps has a segment of no length, and dividing by it would
    // give NaN.
    if (lengthSquared <= 0.0f) {
        return a;
    }
    const float t = std::clamp(glm::dot(point - a, ab) / lengthSquared, 0.0f, 1.0f);
    return a + ab * t;
}

} // namespace

bool OverlapsSphere(const ColliderShape& shape, const Pose& pose, glm::vec3 center, float radius) {
    switch (shape.kind) {
    case ShapeKind::Box: {
        // In the box's own frame a clamp finds the nearest point. A centre inside the box clamps
        // to itself, so the gap is zero and it overlaps.
        const glm::vec3 local = glm::inverse(pose.rotation) * (center - pose.position);
        const glm::vec3 nearest = glm::clamp(local, -shape.halfExtents, shape.halfExtents);
        const glm::vec3 gap = local - nearest;
        return glm::dot(gap, gap) <= radius * radius;
    }
    case ShapeKind::Sphere: {
        const glm::vec3 gap = center - pose.position;
        const float reach = radius + shape.radius;
        return glm::dot(gap, gap) <= reach * reach;
    }
    case ShapeKind::Capsule: {
        const glm::vec3 tip = pose.rotation * (shape.AxisDirection() * shape.HalfSegment());
        const glm::vec3 gap = center - ClosestOnSegment(pose.position - tip, pose.position + tip, center);
        const float reach = radius + shape.radius;
        // Comparing squares avoids a square root, and exact touching counts as overlap.
        return glm::dot(gap, gap) <= reach * reach;
    }
    }
    return false;
}

} // namespace sky::platform
