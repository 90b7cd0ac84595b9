// Transform: an entity's local pose (position, rotation, scale relative to its parent) and the
// world pose derived through the parent chain. Every entity has exactly one. Conventions of
// Maths.h: y up, +z forward, Euler degrees applied z, x, then y.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "platform/core/Maths.h"
#include "platform/core/Object.h"

namespace sky::platform {

class Entity;

enum class Space { World, Self };

class Transform final : public Object {
public:
    [[nodiscard]] Entity& GetEntity() const { return *entity_; }

    /* LOCAL POSE */
    [[nodiscard]] glm::vec3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position) {
        localPosition_ = position;
        Touch();
    }
    [[nodiscard]] glm::quat GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation) {
        localRotation_ = glm::normalize(rotation);
        Touch();
    }
    [[nodiscard]] glm::vec3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale) {
        localScale_ = scale;
        Touch();
    }
    // Degrees, each in [0, 360).
    [[nodiscard]] glm::vec3 GetLocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    /* WORLD POSE */
    [[nodiscard]] glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 position);
    [[nodiscard]] glm::quat GetRotation() const;
    void SetRotation(glm::quat rotation);
    void SetPositionAndRotation(glm::vec3 position, glm::quat rotation);
    [[nodiscard]] glm::vec3 GetEulerAngles() const { return EulerFromQuat(GetRotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    // World scale, exact without rotated non-uniform scales in the chain.
    [[nodiscard]] glm::vec3 GetLossyScale() const;

    [[nodiscard]] glm::vec3 Forward() const { return GetRotation() * VectorForward; }
    [[nodiscard]] glm::vec3 Right() const { return GetRotation() * VectorRight; }
    [[nodiscard]] glm::vec3 Up() const { return GetRotation() * VectorUp; }

    [[nodiscard]] glm::mat4 LocalToWorldMatrix() const;
    [[nodiscard]] glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
    [[nodiscard]] glm::vec3 TransformPoint(glm::vec3 local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    // Directions ignore scale; vectors include it.
    [[nodiscard]] glm::vec3 TransformDirection(glm::vec3 local) const { return GetRotation() * local; }
    [[nodiscard]] glm::vec3 InverseTransformDirection(glm::vec3 world) const;

    /* MOVING */
    void Translate(glm::vec3 delta, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    // Turns forward towards a world point, up as close to `worldUp` as possible.
    void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = VectorUp);

    /* HIERARCHY */
    [[nodiscard]] Transform* GetParent() const;
    // Moves the entity under `parent` (null: to the scene root). With keepWorldPose the world
    // position, rotation and scale stay as they were; without, the local values do.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    [[nodiscard]] std::size_t GetChildCount() const;
    [[nodiscard]] Transform& GetChild(std::size_t index) const;
    // A descendant by a path of names ("Hand/Tip"), or null.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] Transform& GetRoot() const;
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;

    /* CHANGE STAMPS — how systems that mirror poses (physics) notice that game code moved
       something. Every change of a local pose or of the parent takes a fresh stamp from one
       process-wide counter, so a world pose has changed since stamp S exactly when this
       transform's stamp or an ancestor's is above S. */
    [[nodiscard]] std::uint64_t GetChangeStamp() const { return changeStamp_; }
    // The last stamp handed out to any transform; a stamp taken now is "up to date".
    [[nodiscard]] static std::uint64_t LatestChangeStamp() { return latestChangeStamp_; }
    [[nodiscard]] bool WorldPoseChangedSince(std::uint64_t stamp) const;
    // A walk over many transforms that asks the same as WorldPoseChangedSince of each: from
    // BeginChangeWalk until the next change of any stamp, each transform's answer is kept, so
    // transforms that share ancestors climb the shared part once. Only for a walk in which nothing
    // reparents without a stamp (a system's own pass over its members, with no game code in it).
    static void BeginChangeWalk() { ++walk_; }
    [[nodiscard]] bool WorldPoseChangedInWalkSince(std::uint64_t stamp) const {
        return LatestStampInChain() > stamp;
    }

    /* WATCHED MOVES — so that a system mirroring a few transforms visits only those that moved.
       Watch() marks this transform as holding something mirrored; from then on, a change of this
       transform or of an ancestor queues the changed transform once in its world
       (World::TakeWatchedMoves), and the mirror looks below it. The marks are never taken back:
       a subtree that once held something is looked through for as long as it lives. */
    void Watch();
    [[nodiscard]] bool HoldsWatched() const { return holdsWatched_; }
    // This transform or a descendant holds something watched.
    [[nodiscard]] bool WatchedBelow() const { return watchedBelow_; }

private:
    friend class Entity;
    friend class World;
    explicit Transform(Entity& entity) : entity_(&entity) {}

    void Touch() {
        changeStamp_ = ++latestChangeStamp_;
        ++walk_;
        if (watchedBelow_ && !queued_) {
            QueueWatchedMove();
        }
    }
    void QueueWatchedMove();
    // Marks the chain above as having something watched below (after Watch or a reparent).
    void MarkWatchedAbove();
    // The highest stamp of this transform and its ancestors, kept for the walk under way.
    [[nodiscard]] std::uint64_t LatestStampInChain() const;

    static inline std::uint64_t latestChangeStamp_ = 0;
    // Which walk the kept answers belong to; moves on with every walk and every change.
    static inline std::uint64_t walk_ = 1;

    Entity* entity_;
    std::uint64_t changeStamp_ = 0;
    mutable std::uint64_t keptWalk_ = 0;
    mutable std::uint64_t keptLatestInChain_ = 0;
    bool holdsWatched_ = false;
    bool watchedBelow_ = false;
    // In its world's queue of watched moves (World clears it when the queue is taken).
    bool queued_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

} // namespace sky::platform
