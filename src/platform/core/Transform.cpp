/*
 * Stores position, rotation and scale relative to the parent and works out world values on request
 * by climbing the parents. The world setters convert back into the parent's space, store the local
 * value and call Touch. Change stamps are kept per transform, so whether a world pose moved is
 * answered by looking at the stamps of the whole chain. Marks for watched transforms run the other
 * way, from a watched one up to its root.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Entity.h"
#include "platform/core/World.h"

namespace sky::platform {

Transform* Transform::GetParent() const {
    Entity* parent = entity_->GetParent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::vec3 Transform::GetPosition() const {
    const Transform* parent = GetParent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(glm::vec3 position) {
    const Transform* parent = GetParent();
    // The parent's whole matrix is undone, scale included: under an unrotated parent at x = 10
    // with scale 2, world x = 14 is stored as 2.
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    Touch();
}

glm::quat Transform::GetRotation() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetRotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
    const Transform* parent = GetParent();
    // Normalized so that round-off from repeated products does not build up in the stored
    // rotation.
    localRotation_ = glm::normalize(parent ? glm::inverse(parent->GetRotation()) * rotation : rotation);
    Touch();
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies scales axis by axis and ignores the rotations between them, so it is only approximate
// when a rotated child sits under an unevenly scaled parent.
glm::vec3 Transform::GetLossyScale() const {
    const Transform* parent = GetParent();
    return parent ? parent->GetLossyScale() * localScale_ : localScale_;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then translation. With scale 2, no rotation and
    // position x = 5, local x = 1 lands at 7 in the parent's space.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* parent = GetParent();
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Undoes rotation only, so position and scale have no effect and the vector keeps its length.
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(GetRotation()) * world;
}

void Transform::Translate(glm::vec3 delta, Space relativeTo) {
    SetPosition(GetPosition() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat turn = QuatFromEuler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * GetRotation());
    }
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
    SetRotation(LookRotation(worldPoint - GetPosition(), worldUp));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
    // The world pose is read before the move, since these getters climb through whichever parent
    // is current.
    const glm::vec3 position = GetPosition();
    const glm::quat rotation = GetRotation();
    const glm::vec3 scale = GetLossyScale();

    entity_->Reparent(parent ? &parent->GetEntity() : nullptr);
    // Done after the move, so that the marks go up the new chain of parents.
    if (watchedBelow_) {
        MarkWatchedAbove();
    }
    // A new parent moves the world pose even when the local one stays.
    Touch();

    if (keepWorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        const glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        // Keeps the world scale: 2 under a parent of scale 4 is stored as 0.5.
        SetLocalScale(scale / parentScale);
    }
}

std::size_t Transform::GetChildCount() const {
    return entity_->GetChildCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    return entity_->GetChild(index).GetTransform();
}

Transform* Transform::Find(std::string_view path) const {
    Entity* found = entity_->Find(path);
    return found ? &found->GetTransform() : nullptr;
}

Transform& Transform::GetRoot() const {
    const Transform* root = this;
    while (const Transform* parent = root->GetParent()) {
        root = parent;
    }
    return const_cast<Transform&>(*root);
}

void Transform::Watch() {
    holdsWatched_ = true;
    // Marks itself as well as its ancestors, so SetParent needs to test only this flag to know
    // that marks must be carried to a new chain.
    watchedBelow_ = true;
    MarkWatchedAbove();
}

void Transform::MarkWatchedAbove() {
    // Up to the root, past marks already there: a subtree keeps its marks when it moves, so a
    // marked ancestor does not prove that the ones above it are.
    for (Transform* t = GetParent(); t; t = t->GetParent()) {
        t->watchedBelow_ = true;
    }
}

void Transform::QueueWatchedMove() {
    // Without a world there is no list to join, and queued_ stays as it was.
    if (World* world = entity_->GetWorld()) {
        queued_ = true;
        world->watchedMoves_.emplace_back(*this);
    }
}

bool Transform::WorldPoseChangedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->GetParent()) {
        // Strictly later: a change stamped exactly `stamp` counts as already seen. An ancestor's
        // change counts too, so with own stamp 3 and parent stamp 8, asking since 5 gives true.
        if (t->changeStamp_ > stamp) {
            return true;
        }
    }
    return false;
}

std::uint64_t Transform::LatestStampInChain() const {
    // The result is kept for the current walk_ value at each level climbed, so transforms sharing
    // ancestors need not climb them again. A stamp or parent changed while walk_ stays the same is
    // not noticed by a kept result.
    if (keptWalk_ != walk_) {
        const Transform* parent = GetParent();
        keptLatestInChain_ = parent ? std::max(changeStamp_, parent->LatestStampInChain()) : changeStamp_;
        keptWalk_ = walk_;
    }
    return keptLatestInChain_;
}

// The climb begins at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->GetParent()) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace sky::platform
