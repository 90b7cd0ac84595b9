// ColliderShape: what a collider's shape is, in world units (its entity's scale applied) and in
// the collider's own frame, plus the plain-maths questions asked of it (world bounds, sphere
// overlap). The Bullet shape is built from this; nothing here depends on Bullet.
#pragma once

#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/TypeInfo.h"
#include "platform/physics/Bounds.h"

namespace sky::platform {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

template <> struct EnumNames<CapsuleAxis> {
    static constexpr EnumValue values[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
};

enum class ShapeKind { Box, Sphere, Capsule };

// A position and a rotation, no scale: where a shape sits in the world.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    // Box only.
    glm::vec3 halfExtents{0.5f};
    // Sphere and capsule.
    float radius = 0.5f;
    // Capsule only: end to end along its axis, caps included; at least twice the radius.
    float height = 2.0f;
    CapsuleAxis axis = CapsuleAxis::Y;

    [[nodiscard]] static ColliderShape Box(glm::vec3 halfExtents);
    [[nodiscard]] static ColliderShape Sphere(float radius);
    [[nodiscard]] static ColliderShape Capsule(float radius, float height, CapsuleAxis axis);

    // The smallest distance from the centre to the surface: how thin the shape is.
    [[nodiscard]] float SmallestHalfSize() const;
    // Capsule: half the length of the segment between the centres of its two caps.
    [[nodiscard]] float HalfSegment() const;
    // Capsule: its axis as a unit vector in its own frame.
    [[nodiscard]] glm::vec3 AxisDirection() const;
    // Solid volume, in cubic units; what a body's mass is shared out by.
    [[nodiscard]] float Volume() const;

    bool operator==(const ColliderShape&) const = default;
};

// No NaN or infinity in any component: what every position handed to physics must be.
[[nodiscard]] inline bool IsFinite(glm::vec3 v) {
    return glm::all(glm::lessThan(glm::abs(v), glm::vec3(std::numeric_limits<float>::infinity())));
}

[[nodiscard]] Bounds WorldBounds(const ColliderShape& shape, const Pose& pose);
// Whether the shape and the sphere share at least one point (touching counts).
[[nodiscard]] bool OverlapsSphere(const ColliderShape& shape, const Pose& pose, glm::vec3 center,
                                  float radius);

} // namespace sky::platform
