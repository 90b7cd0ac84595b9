// Collide and slide: capsule sweeps through Bullet, the blocked part of each move turned along
// the surface it met.
#include "platform/physics/CharacterController.h"

#include <cassert>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/ColliderSizes.h"

namespace sky::platform {

using bullet::ToBullet;
using bullet::ToGlm;

namespace {

// Each wall met turns what is left of the motion along it; a corner needs two, a third is rare.
constexpr int MaxSlides = 4;
// Moves shorter than this, in units, are not worth a sweep.
constexpr float MinMove = 1e-5f;
// A surface whose normal points this much up (or down) is ground (or ceiling): about 45 degrees.
constexpr float FloorNormalY = 0.7f;

} // namespace

void CharacterController::SetRadius(float radius) {
    if (sizes::Accept(GetName(), "controller radius", radius)) {
        radius_ = radius;
        ShapeChanged();
    }
}

void CharacterController::SetHeight(float height) {
    if (sizes::Accept(GetName(), "controller height", height)) {
        height_ = height;
        ShapeChanged();
    }
}

void CharacterController::SetSkinWidth(float skinWidth) {
    if (sizes::Accept(GetName(), "controller skin width", skinWidth)) {
        skinWidth_ = skinWidth;
    }
}

ColliderShape CharacterController::GetWorldShape() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    return ColliderShape::Capsule(sizes::Scaled(radius_, std::max(scale.x, scale.z), MinimumSize),
                                  sizes::Scaled(height_, scale.y, MinimumSize), CapsuleAxis::Y);
}

CollisionFlags CharacterController::Move(glm::vec3 motion) {
    if (!IsInPhysics()) {
        Log::Warning("PHYSICS: [" + GetName() + "] cannot Move: the controller is disabled or inactive");
        return CollisionFlags::None;
    }
    // Misuse, loud where asserts are on; a release build ignores it and stays where it is.
    assert(IsFinite(motion) && "a controller's motion must be finite");
    if (!IsFinite(motion)) {
        return CollisionFlags::None;
    }
    bullet::ColliderState& state = *state_;
    bullet::BulletWorld& world = *state.world;
    const auto& capsule = static_cast<const btConvexShape&>(*state.shape);
    const Pose start = GetWorldPose();
    const btQuaternion turn = ToBullet(start.rotation);

    // The nearest solid surface the capsule would run into, ignoring itself, triggers, bodies that
    // detect no collisions and layers it does not touch.
    struct Sweep final : btCollisionWorld::ClosestConvexResultCallback {
        Sweep(const btVector3& from, const btVector3& to)
            : ClosestConvexResultCallback(from, to), motion(to - from) {}

        const btCollisionObject* self = nullptr;
        const bullet::BulletWorld* world = nullptr;
        int layer = 0;
        btVector3 motion;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (other == self || !other->hasContactResponse() ||
                !ClosestConvexResultCallback::needsCollision(proxy)) {
                return false;
            }
            const bullet::ObjectInfo info = bullet::BulletWorld::Info(*other);
            return !info.placeholder && !info.trigger && info.detectCollisions &&
                   (world->LayerCollisionMask(layer) & info.layers) != 0;
        }

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                 bool normalInWorldSpace) override {
            const btVector3 normal =
                normalInWorldSpace
                    ? result.m_hitNormalLocal
                    : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
            // Moving away from a surface (or along it) is never blocked by it, which also lets a
            // capsule that starts overlapping something walk out of it.
            if (normal.dot(motion) >= 0.0f) {
                return m_closestHitFraction;
            }
            const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            const Collider* part = bullet::BulletWorld::ColliderOf(*result.m_hitCollisionObject, child);
            if (part && !world->LayersCollide(layer, part->state_->layer)) {
                return m_closestHitFraction;
            }
            return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
        }
    };

    glm::vec3 position = start.position;
    glm::vec3 remaining = motion;
    CollisionFlags flags = CollisionFlags::None;
    for (int pass = 0; pass < MaxSlides && glm::dot(remaining, remaining) > MinMove * MinMove; ++pass) {
        const btVector3 from = ToBullet(position);
        const btVector3 to = ToBullet(position + remaining);
        Sweep sweep(from, to);
        sweep.self = state.object.get();
        sweep.world = &world;
        sweep.layer = GetEntity().GetLayer();
        world.Dynamics().convexSweepTest(&capsule, btTransform(turn, from), btTransform(turn, to), sweep,
                                         0.0f);
        if (!sweep.hasHit()) {
            position += remaining;
            break;
        }
        const float length = glm::length(remaining);
        const glm::vec3 direction = remaining / length;
        // Up to the surface, less the skin, and no further back than where it started.
        const float travel = std::max(0.0f, length * sweep.m_closestHitFraction - skinWidth_);
        position += direction * travel;
        const glm::vec3 normal = glm::normalize(ToGlm(sweep.m_hitNormalWorld));
        flags = flags | (normal.y > FloorNormalY    ? CollisionFlags::Below
                         : normal.y < -FloorNormalY ? CollisionFlags::Above
                                                    : CollisionFlags::Sides);
        // What is left, with the part into the surface taken out: it slides along.
        const glm::vec3 rest = direction * (length - travel);
        remaining = rest - normal * glm::dot(rest, normal);
    }

    Transform& transform = GetTransform();
    transform.SetPosition(transform.GetPosition() + (position - start.position));
    state.object->setWorldTransform(btTransform(turn, ToBullet(position)));
    world.Dynamics().updateSingleAabb(state.object.get());
    state.syncStamp = Transform::LatestChangeStamp();

    const float seconds = GetWorld().GetTime().DeltaTime();
    velocity_ = seconds > 0.0f ? (position - start.position) / seconds : glm::vec3(0.0f);
    flags_ = flags;
    return flags;
}

void CharacterController::Describe(TypeInfo<CharacterController>& t) {
    t.Field<glm::vec3>("center", &CharacterController::center_);
    t.Field("radius", &CharacterController::radius_);
    t.Field("height", &CharacterController::height_);
    t.Field("skinWidth", &CharacterController::skinWidth_);
}

} // namespace sky::platform
