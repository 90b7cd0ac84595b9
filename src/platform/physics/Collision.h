// Collision: what OnCollisionEnter and OnCollisionExit hand to each side of a contact between
// two solid colliders: the other side's collider and body, the contact points, and how fast the
// two were closing. Valid during the callback only; keep what you need, not the record.
#pragma once

#include <cstddef>
#include <span>

#include <glm/glm.hpp>

namespace sky::platform {

class Collider;
class Entity;
class RigidBody;
class Transform;

struct ContactPoint {
    // World position, midway between the two surfaces.
    glm::vec3 point{0.0f};
    // Unit length, pointing from the other collider towards this side (the way this side is pushed).
    glm::vec3 normal{0.0f};
    // Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
};

class Collision {
public:
    Collision(Collider& thisCollider, Collider& otherCollider, std::span<const ContactPoint> contacts,
              glm::vec3 relativeVelocity)
        : this_(&thisCollider), other_(&otherCollider), contacts_(contacts),
          relativeVelocity_(relativeVelocity) {}

    // The other side's collider.
    [[nodiscard]] Collider& GetCollider() const { return *other_; }
    // This side's own collider in the contact (one of several a body may carry).
    [[nodiscard]] Collider& GetThisCollider() const { return *this_; }
    // The body the other collider belongs to, or null for a static collider.
    [[nodiscard]] RigidBody* GetRigidBody() const;
    // The other body's entity, or the other collider's when it has no body.
    [[nodiscard]] Entity& GetEntity() const;
    [[nodiscard]] Transform& GetTransform() const;

    // Empty on exit.
    [[nodiscard]] std::span<const ContactPoint> GetContacts() const { return contacts_; }
    [[nodiscard]] std::size_t GetContactCount() const { return contacts_.size(); }
    [[nodiscard]] const ContactPoint& GetContact(std::size_t index) const { return contacts_[index]; }
    // This side's velocity minus the other side's, in units per second, as they were before the
    // step that found the contact. Zero on exit.
    [[nodiscard]] glm::vec3 GetRelativeVelocity() const { return relativeVelocity_; }

private:
    Collider* this_;
    Collider* other_;
    std::span<const ContactPoint> contacts_;
    glm::vec3 relativeVelocity_;
};

} // namespace sky::platform
