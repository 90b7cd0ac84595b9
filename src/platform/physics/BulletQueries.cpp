// The questions game code asks of the physics world between steps: ray casts and sphere overlaps.
#include <algorithm>
#include <cmath>

#include "platform/core/Entity.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::platform::bullet {

namespace {

// Rays longer than this are cut to it: float positions lose their meaning beyond.
constexpr float MaxRayLength = 1.0e6f;

} // namespace

// Bullet walks the ray and the callback below keeps the nearest collider that passes the filters.
// The direction may have any usable length, and bad input or no hit gives nullopt.
std::optional<RaycastHit> BulletWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                               LayerMask mask, QueryTriggers triggers) const {
    const float length = std::min(maxDistance, MaxRayLength);
    const float directionLength = glm::length(direction);
    // The comparisons are negated so that NaN fails them too. A NaN or infinity in any origin
    // component makes the sum non-finite, so one test covers all three.
    if (!(length > 0.0f) || !(directionLength > 1e-12f) || !std::isfinite(directionLength) ||
        !std::isfinite(origin.x + origin.y + origin.z)) {
        return std::nullopt;
    }
    const btVector3 from = ToBullet(origin);
    // The direction is scaled to unit length first, so a hit fraction times `length` is a
    // distance: fraction 0.25 on a 40 unit ray is 10 units.
    const btVector3 to = ToBullet(origin + direction / directionLength * length);

    struct Nearest final : btCollisionWorld::RayResultCallback {
        LayerMask mask;
        QueryTriggers triggers;
        const Collider* hit = nullptr;
        btVector3 normal{0, 0, 0};

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!RayResultCallback::needsCollision(proxy)) {
                return false;
            }
            // Layers are checked per collider, as they are now rather than as the last step saw them.
            const ObjectInfo info = Info(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return !info.placeholder && (!info.trigger || triggers == QueryTriggers::Collide);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
            // For a compound body Bullet passes the child's number as the triangle index. With -1,
            // ColliderOf can still answer for a single solid or an object that is one collider.
            const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const Collider* collider = ColliderOf(*result.m_collisionObject, child);
            if (collider == nullptr || !mask.Contains(LayerOf(*collider)) ||
                (collider->isTrigger_ && triggers == QueryTriggers::Ignore)) {
                // Returning the old fraction leaves the ray at its present reach, so a filtered
                // collider does not hide what lies behind it.
                return m_closestHitFraction;
            }
            // Shortening the ray here makes Bullet drop whatever lies farther, so the last hit
            // accepted is the nearest.
            m_closestHitFraction = result.m_hitFraction;
            m_collisionObject = result.m_collisionObject;
            hit = collider;
            normal = normalInWorldSpace
                         ? result.m_hitNormalLocal
                         : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            return result.m_hitFraction;
        }
    } nearest;
    nearest.mask = mask;
    nearest.triggers = triggers;
    dynamics_->rayTest(from, to, nearest);
    if (nearest.hit == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = const_cast<Collider*>(nearest.hit);
    hit.distance = nearest.m_closestHitFraction * length;
    hit.point = origin + direction / directionLength * hit.distance;
    hit.normal = glm::normalize(ToGlm(nearest.normal));
    return hit;
}

// Tests the poses Bullet holds, so a transform moved by game code counts once it has been synced.
// Matches come in tree order, not by distance; those beyond the size of `results` are dropped and
// not counted.
int BulletWorld::OverlapSphere(glm::vec3 center, float radius, std::span<Ref<Collider>> results,
                               LayerMask mask, QueryTriggers triggers) const {
    struct Collector final : btDbvt::ICollide {
        glm::vec3 center;
        float radius;
        LayerMask mask;
        QueryTriggers triggers;
        std::span<Ref<Collider>> results;
        std::size_t found = 0;

        void Offer(Collider& collider, const btTransform& pose) {
            // The room is checked again here because one compound body can offer several solids
            // after Process has made its own check.
            if (found < results.size() && mask.Contains(LayerOf(collider)) &&
                (!collider.isTrigger_ || triggers == QueryTriggers::Collide) &&
                OverlapsSphere(collider.state_->builtShape, ToPose(pose), center, radius)) {
                results[found++] = &collider;
            }
        }

        void Process(const btDbvtNode* leaf) override {
            if (found == results.size()) {
                return;
            }
            const auto& object = *static_cast<const btCollisionObject*>(
                static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
            const ObjectInfo info = Info(object);
            // This must come before the solids are read: a placeholder body has none, and front()
            // on an empty list is undefined.
            if (info.placeholder) {
                return;
            }
            if (RoleOf(object) == Role::BodySolids) {
                const BodyState& body = *info.body->state_;
                // RebuildBody makes a compound only for two or more solids and adds the children
                // in the order of `solids`, so one index serves both.
                if (body.compound) {
                    for (std::size_t i = 0; i < body.solids.size(); ++i) {
                        Offer(*body.solids[i], object.getWorldTransform() *
                                                   body.compound->getChildTransform(static_cast<int>(i)));
                    }
                } else {
                    // With a single solid the body's frame is the collider's own, so no child
                    // transform is applied.
                    Offer(*body.solids.front(), object.getWorldTransform());
                }
            } else {
                Offer(*static_cast<Collider*>(object.getUserPointer()), object.getWorldTransform());
            }
        }
    } collector;
    collector.center = center;
    collector.radius = radius;
    collector.mask = mask;
    collector.triggers = triggers;
    collector.results = results;

    // A zero radius is allowed and asks about a point. Rejected input skips the search but still
    // reaches the clearing below.
    if (radius >= 0.0f && std::isfinite(radius) && std::isfinite(center.x + center.y + center.z)) {
        const btVector3 reach(radius, radius, radius);
        // The box only preselects: radius 2 at x = 5 spans 3 to 7, but its corners lie outside the
        // sphere, so Offer runs the exact test.
        const btDbvtVolume volume = btDbvtVolume::FromMM(ToBullet(center) - reach, ToBullet(center) + reach);
        for (const btDbvt& tree : broadphase_->m_sets) {
            // `treeStack_` is scratch shared with WakeBodiesIn, so two tree walks must never
            // overlap.
            tree.collideTVNoStackAlloc(tree.m_root, volume, treeStack_, collector);
        }
    }
    // Clears what an earlier call may have left in a reused buffer.
    for (std::size_t i = collector.found; i < results.size(); ++i) {
        results[i] = nullptr;
    }
    return static_cast<int>(collector.found);
}

} // namespace sky::platform::bullet
