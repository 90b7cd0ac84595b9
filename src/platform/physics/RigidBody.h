// RigidBody: puts its entity under the simulation. The solid colliders on and below it (down to the
// next body) are its shape and share its mass; forces, gravity and contacts move it and each step
// writes its pose back. A kinematic body is moved by game code instead. Needs PhysicsWorld.h.
#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/physics/CollisionDetectionMode.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidBodyConstraints.h"

namespace sky::platform {

namespace bullet {
struct BodyState;
class BulletWorld;
} // namespace bullet

class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    /* SETTINGS — each takes effect at once, also while the body is in flight */
    // Kilograms, above 0. Usually 1.
    [[nodiscard]] float GetMass() const { return mass_; }
    void SetMass(float mass);
    // How fast velocity fades on its own, per second: each second keeps e^-drag of it. 0 is none,
    // 10 makes a falling body drift down like a leaf. Usually 0.
    [[nodiscard]] float GetDrag() const { return drag_; }
    void SetDrag(float drag);
    // The same for turning, per second. Usually 0.05.
    [[nodiscard]] float GetAngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    // Whether the world's gravity pulls it. Usually true.
    [[nodiscard]] bool GetUseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Moved by game code rather than by forces. Switching back and forth keeps its pose and
    // starts it from rest. Usually false.
    [[nodiscard]] bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    // World axes it may not move along or turn about. Usually None.
    [[nodiscard]] RigidBodyConstraints GetConstraints() const { return constraints_; }
    void SetConstraints(RigidBodyConstraints constraints);
    // When off, its colliders touch nothing and set off no trigger; queries still see them.
    // Usually true.
    [[nodiscard]] bool GetDetectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    // Usually Discrete; Continuous for small, fast bodies such as thrown weapons.
    // NOTE: continuous detection works for a body with a single solid collider (a thrown weapon);
    // a body made of several falls back to discrete.
    [[nodiscard]] CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    /* MOTION — meaningful while the body is in physics (enabled and active); zero otherwise */
    // Units per second.
    [[nodiscard]] glm::vec3 GetVelocity() const;
    void SetVelocity(glm::vec3 velocity);
    // Radians per second about each world axis.
    [[nodiscard]] glm::vec3 GetAngularVelocity() const;
    void SetAngularVelocity(glm::vec3 angularVelocity);
    // The entity's pose as the simulation last placed it. A move of the transform reaches the body
    // at the next step; these setters move both at once (a teleport: velocity kept).
    [[nodiscard]] glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 position);
    [[nodiscard]] glm::quat GetRotation() const;
    void SetRotation(glm::quat rotation);
    // Where the mass is centred, in world space: the middle of its solid colliders, by volume.
    [[nodiscard]] glm::vec3 GetWorldCenterOfMass() const;
    // Moves the body there at the next physics step; a later call in the same frame replaces an
    // earlier one. A kinematic body travels there (pushing what is in the way), a dynamic one jumps.
    void MovePosition(glm::vec3 position);
    void MoveRotation(glm::quat rotation);

    /* FORCES — no effect on a kinematic body or one out of physics; wake a sleeping one */
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // The same, with the vector in the body's own axes.
    void AddRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // A push away from `center` (the centre taken `upwardsModifier` units lower, which tilts the
    // push upwards), full strength at the centre, falling linearly to nothing at `radius`, nothing
    // beyond; a radius of 0 or less reaches everywhere at full strength. Distances are measured to
    // the centre of mass, where the push applies.
    void AddExplosionForce(float strength, glm::vec3 center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    /* SLEEP — a body at rest sleeps by itself and wakes when touched or pushed */
    [[nodiscard]] bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    /* LIFECYCLE */
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<RigidBody>& t);

private:
    friend class bullet::BulletWorld;

    [[nodiscard]] bool InPhysics() const;
    // Every change game code makes keeps the body in the world's walks for the next step, even
    // when it sleeps.
    void Stir();
    // Velocity changes in world space, with the frozen axes left out.
    void ApplyVelocityChange(glm::vec3 change);
    void ApplyDamping();
    void ApplyGravity();
    void ApplyConstraints();
    void ApplyContinuousDetection();

    // The settings, as scene files name them ("mass", ...); see the accessors for their meaning.
    float mass_ = 1.0f;         // kilograms, above 0; usually 1
    float drag_ = 0.0f;         // velocity fade rate, per second; usually 0
    float angularDrag_ = 0.05f; // turning fade rate, per second; usually 0.05
    bool useGravity_ = true;    // usually true
    bool isKinematic_ = false;  // usually false
    RigidBodyConstraints constraints_ = RigidBodyConstraints::None; // frozen world axes; usually None
    bool detectCollisions_ = true;                                  // usually true
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete; // usually Discrete

    // Null until the body first joins physics.
    std::unique_ptr<bullet::BodyState> state_;
};

} // namespace sky::platform
