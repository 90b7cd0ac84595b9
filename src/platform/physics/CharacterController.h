// CharacterController: an upright capsule that game code walks with Move: it stops at solid
// colliders (bodies too) and slides along them, with no gravity or forces of its own; triggers
// notice it as they notice a body. Depends on the physics world (PhysicsWorld.h) for its sweeps.
#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace sky::platform {

// Which sides of the capsule met something during a Move. Flags: combine with |.
enum class CollisionFlags : std::uint8_t {
    None = 0,
    Sides = 1 << 0,
    Above = 1 << 1,
    Below = 1 << 2,
};

[[nodiscard]] constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr bool HasAny(CollisionFlags set, CollisionFlags flags) {
    return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(flags)) != 0;
}

class CharacterController final : public Collider {
public:
    /* SETTINGS */
    // In the entity's units (its largest horizontal scale applied). Usually 0.5.
    [[nodiscard]] float GetRadius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, caps included, along the entity's up axis; at least twice the radius. Usually 2.
    [[nodiscard]] float GetHeight() const { return height_; }
    void SetHeight(float height);
    // The gap kept between the capsule and what it stops at, in units. Usually 0.02.
    [[nodiscard]] float GetSkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float skinWidth);

    /* MOVING */
    // Moves by `motion` (world units) at once: up to the first solid collider in the way, then on
    // along its surface with what is left of the motion. Triggers do not stop it. Returns which
    // sides touched something on the way.
    CollisionFlags Move(glm::vec3 motion);
    // What the last Move touched.
    [[nodiscard]] CollisionFlags GetCollisionFlags() const { return flags_; }
    // The last Move ended on something below.
    [[nodiscard]] bool IsGrounded() const { return HasAny(flags_, CollisionFlags::Below); }
    // The distance the last Move covered over one frame's time, in units per second.
    [[nodiscard]] glm::vec3 GetVelocity() const { return velocity_; }

    [[nodiscard]] ColliderShape GetWorldShape() const override;

    static void Describe(TypeInfo<CharacterController>& t);

private:
    [[nodiscard]] bool IsCharacter() const override { return true; }

    float radius_ = 0.5f;     // "radius": entity units; usually 0.5
    float height_ = 2.0f;     // "height": entity units, end to end; usually 2
    float skinWidth_ = 0.02f; // "skinWidth": units kept clear of what it stops at; usually 0.02

    // What the last Move did.

    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

} // namespace sky::platform
