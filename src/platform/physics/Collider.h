// Collider: the base of every physics shape. It belongs to the nearest enabled RigidBody on its
// entity or above (solids shape the body, triggers ride along as its sensors); without one it is
// static and follows its transform. Disabling it takes it out of physics. Needs PhysicsWorld.h.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/ColliderShape.h"

namespace sky::platform {

class RigidBody;

namespace bullet {
struct ColliderState;
class BulletWorld;
} // namespace bullet

class Collider : public Component {
public:
    ~Collider() override;

    /* SETTINGS */
    // A trigger volume reports what enters it and pushes nothing.
    [[nodiscard]] bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Centre of the shape in the entity's own frame (scaled with it).
    [[nodiscard]] glm::vec3 GetCenter() const { return center_; }
    void SetCenter(glm::vec3 center);

    /* STATE */
    // Enabled, active in the hierarchy and in a world's physics.
    [[nodiscard]] bool IsInPhysics() const;
    // The body it belongs to: the nearest enabled RigidBody on its entity or above. Null when static.
    [[nodiscard]] RigidBody* GetAttachedRigidBody() const;
    // The shape in world units (the entity's scale applied) and where it sits in the world.
    [[nodiscard]] virtual ColliderShape GetWorldShape() const = 0;
    [[nodiscard]] Pose GetWorldPose() const;
    // The world-space box around the shape, from the transform as it is now.
    [[nodiscard]] Bounds GetBounds() const;
    // The point of GetBounds() nearest to `point`: the point itself when inside.
    [[nodiscard]] glm::vec3 ClosestPointOnBounds(glm::vec3 point) const;

    /* LIFECYCLE */
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Collider>& t);

protected:
    Collider();

    // Subclasses call it when a size changes at run time, so the physics shape follows.
    void ShapeChanged();
    // The character controller's capsule belongs to no body and is moved only by its sweeps.
    [[nodiscard]] virtual bool IsCharacter() const { return false; }
    // Sizes below this are raised to it: a shape needs some thickness.
    static constexpr float MinimumSize = 1e-4f;

    // Set on the entity or template ("isTrigger", "center"); read through the accessors above.
    bool isTrigger_ = false; // usually false
    glm::vec3 center_{0.0f}; // entity units, in its own frame; usually (0, 0, 0)

private:
    friend class bullet::BulletWorld;
    friend class RigidBody;
    friend class CharacterController;

    // Null until the collider first joins physics.
    std::unique_ptr<bullet::ColliderState> state_;
};

} // namespace sky::platform
