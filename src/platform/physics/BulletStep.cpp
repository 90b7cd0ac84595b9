// The physics step: what game code moved goes into Bullet, Bullet simulates, the bodies' poses go
// back to their transforms, and the step's contacts become callbacks.
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::platform::bullet {

namespace {

// A manifold point counts as touching at this separation or closer. Bullet also keeps points
// that are a little apart (up to its breaking threshold); those are near misses, not contacts.
constexpr btScalar TouchDistance = 0.0f;

int DepthOf(const Transform& transform) {
    int depth = 0;
    for (const Transform* t = transform.GetParent(); t; t = t->GetParent()) {
        ++depth;
    }
    return depth;
}

// Whether `from` or an ancestor below `stopAt` changed since `stamp` (up to the root when
// `stopAt` is not an ancestor).
bool ChangedBelow(const Transform& from, const Transform& stopAt, std::uint64_t stamp) {
    for (const Transform* t = &from; t && t != &stopAt; t = t->GetParent()) {
        if (t->GetChangeStamp() > stamp) {
            return true;
        }
    }
    return false;
}

} // namespace

/* STEP */

void BulletWorld::Step(float seconds) {
    using Clock = StepProfile::Clock;
    StepProfile* const profile = profile_;
    const auto stamp = [profile] { return profile != nullptr ? Clock::now() : Clock::time_point{}; };
    const Clock::time_point start = stamp();
    SyncFromTransforms();
    const Clock::time_point simulationStart = stamp();
    dynamics_->stepSimulation(seconds, 1, seconds);
    const Clock::time_point simulationEnd = stamp();
    {
        // Nothing in here may close the lists' gaps: the poses go back in slot order.
        const auto bodies = bodies_.BeginWalk();
        const auto colliders = colliders_.BeginWalk();
        ListWokenBodies();
        WritePosesBack();
        GatherContacts();
        LetRestingBodiesGo();
    }
    // From here on, what is placed counts for the next step (a body teleported between steps).
    stepStamp_ = stepStamp_ == std::numeric_limits<int>::max() ? 1 : stepStamp_ + 1;
    placedObjects_.clear();
    const Clock::time_point deliveryStart = stamp();
    contacts_.Deliver();
    if (profile != nullptr) {
        const Clock::time_point end = Clock::now();
        const Clock::duration simulation = simulationEnd - simulationStart;
        profile->Add(StepPhase::PhysicsBullet, simulation);
        profile->Add(StepPhase::PhysicsLayer, deliveryStart - start - simulation);
        profile->Add(StepPhase::ContactCallbacks, end - deliveryStart);
        // The world timed the whole fixed-step system walk; this much of it is claimed here.
        profile->Take(StepPhase::OtherFixedSystems, end - start);
    }
}

void BulletWorld::SyncFromTransforms() {
    // Both walks last the whole phase: a collider that changes owner neither joins nor leaves
    // the lists, and a body met in the first walk keeps its slot for the second.
    const auto bodies = bodies_.BeginWalk();
    // Nothing in here reparents; a teleport's new stamps end the kept answers by themselves.
    Transform::BeginChangeWalk();
    const bool checkLayers =
        std::exchange(layerChangesSeen_, Entity::LayerChanges()) != Entity::LayerChanges();
    ListMovedMembers();
    if (checkLayers) {
        // Any collider's layer may differ: all of them, in slot order as ever.
        colliders_.ForEach([this](Collider* collider) { SyncCollider(*collider, true); });
    } else {
        // The others neither moved nor changed layer, and their visit would do nothing.
        const auto colliders = colliders_.BeginWalk();
        for (Collider* collider : colliderVisits_) {
            SyncCollider(*collider, false);
        }
    }
    for (RigidBody* body : rebuildQueue_) {
        if (body->state_->world == this && body->state_->needsRebuild) {
            RebuildBody(*body);
        }
    }
    rebuildQueue_.clear();
    // What is awake now, stirred by the walk above included, joins what moved.
    for (RigidBody* body : awake_) {
        ListBody(*body);
    }
    const auto bySlot = [](const RigidBody* x, const RigidBody* y) {
        return x->state_->slot < y->state_->slot;
    };
    std::sort(bodyVisits_.begin(), bodyVisits_.end(), bySlot);
    for (RigidBody* body : bodyVisits_) {
        SyncBody(*body);
    }
}

void BulletWorld::ListBody(RigidBody& body) {
    BodyState& state = *body.state_;
    if (state.visitMark != visitMark_) {
        state.visitMark = visitMark_;
        bodyVisits_.push_back(&body);
    }
}

BulletWorld::MemberKind BulletWorld::KindOf(const Component& component) {
    // A cast per component costs more than the whole visit: the answer is kept per type.
    const TypeDescriptor* type = &component.GetType();
    for (const auto& [known, kind] : memberKinds_) {
        if (known == type) {
            return kind;
        }
    }
    MemberKind kind = MemberKind::None;
    if (dynamic_cast<const Collider*>(&component) != nullptr) {
        kind = MemberKind::Collider;
    } else if (dynamic_cast<const RigidBody*>(&component) != nullptr) {
        kind = MemberKind::Body;
    }
    memberKinds_.emplace_back(type, kind);
    return kind;
}

void BulletWorld::ListMovedMembers() {
    ++visitMark_;
    colliderVisits_.clear();
    bodyVisits_.clear();
    if (scene_ == nullptr) {
        return;
    }
    scene_->TakeWatchedMoves(moves_);
    for (const Ref<Transform>& moved : moves_) {
        const Transform* start = moved.Get();
        if (start == nullptr || !start->WatchedBelow()) {
            continue;
        }
        moveStack_.push_back(start);
        while (!moveStack_.empty()) {
            const Transform& transform = *moveStack_.back();
            moveStack_.pop_back();
            if (transform.HoldsWatched()) {
                const Entity& entity = transform.GetEntity();
                for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
                    Component& component = entity.GetComponentAt(i);
                    const MemberKind kind = KindOf(component);
                    if (kind == MemberKind::Collider) {
                        auto* collider = static_cast<Collider*>(&component);
                        ColliderState* state = collider->state_.get();
                        // One on its body's entity moves with the body: the body's visit sees to it.
                        if (state != nullptr && state->world == this && !state->onOwnerEntity &&
                            state->visitMark != visitMark_) {
                            state->visitMark = visitMark_;
                            colliderVisits_.push_back(collider);
                        }
                    } else if (kind == MemberKind::Body) {
                        auto* body = static_cast<RigidBody*>(&component);
                        if (body->state_ != nullptr && body->state_->world == this) {
                            ListBody(*body);
                        }
                    }
                }
            }
            for (std::size_t i = 0; i < transform.GetChildCount(); ++i) {
                const Transform& child = transform.GetChild(i);
                if (child.WatchedBelow()) {
                    moveStack_.push_back(&child);
                }
            }
        }
    }
    std::sort(colliderVisits_.begin(), colliderVisits_.end(),
              [](const Collider* x, const Collider* y) { return x->state_->slot < y->state_->slot; });
}

void BulletWorld::ListWokenBodies() {
    // Kinematic bodies and sensors wake only when told to (and are stirred then); a sleeping
    // dynamic body may be woken by the simulation, by what it touches.
    bool woken = false;
    std::erase_if(restingDynamic_, [&](RigidBody* body) {
        BodyState& state = *body->state_;
        if (state.awake) {
            state.restingDynamic = false;
            return true;
        }
        if (state.body->getActivationState() == ISLAND_SLEEPING) {
            return false;
        }
        state.restingDynamic = false;
        Disturb(*body);
        ListBody(*body);
        woken = true;
        return true;
    });
    if (woken) {
        std::sort(bodyVisits_.begin(), bodyVisits_.end(),
                  [](const RigidBody* x, const RigidBody* y) { return x->state_->slot < y->state_->slot; });
    }
}

bool BulletWorld::Resting(const RigidBody& body) const {
    const BodyState& state = *body.state_;
    if (state.body->getActivationState() != ISLAND_SLEEPING || state.moved || state.movedByRequest ||
        state.needsRebuild || state.movePosition.has_value() || state.moveRotation.has_value()) {
        return false;
    }
    return std::all_of(state.triggers.begin(), state.triggers.end(), [](const Collider* trigger) {
        return trigger->state_->object->getActivationState() == ISLAND_SLEEPING;
    });
}

void BulletWorld::LetRestingBodiesGo() {
    for (RigidBody* body : bodyVisits_) {
        BodyState& state = *body->state_;
        if (!Resting(*body)) {
            // Moved, or still awake: visited again next step.
            Disturb(*body);
            continue;
        }
        // What the next step's visit would read, and which stays so while it rests (Bullet
        // keeps a sleeping body's velocity, and has zeroed a dynamic one's).
        state.velocityBeforeStep = ToGlm(state.body->getLinearVelocity());
        state.awake = false;
        if (!body->isKinematic_ && !state.restingDynamic) {
            state.restingDynamic = true;
            restingDynamic_.push_back(body);
        }
    }
    std::erase_if(awake_, [](const RigidBody* body) { return !body->state_->awake; });
}

void BulletWorld::SyncCollider(Collider& collider, bool checkLayer) {
    ColliderState& state = *collider.state_;

    // A new layer changes which pairs may exist.
    if (const int layer = checkLayer ? LayerOf(collider) : state.layer; layer != state.layer) {
        state.layer = layer;
        if (state.object) {
            RefreshPairs(*state.object);
        } else if (state.owner) {
            RefreshPairs(*state.owner->state_->body);
        }
    }

    // Part of a body, on the body's own entity: it moves only with the body, which is the body's
    // business.
    if (state.onOwnerEntity) {
        return;
    }
    const Transform& transform = collider.GetTransform();
    if (state.owner == nullptr) {
        // Static (or a character): follows its transform, wherever game code put it.
        if (!transform.WorldPoseChangedInWalkSince(state.syncStamp)) {
            return;
        }
        state.syncStamp = Transform::LatestChangeStamp();
        if (FindOwner(collider) != nullptr || collider.GetWorldShape() != state.builtShape) {
            // Moved under a body, or scaled: made again where it belongs now.
            ColliderChanged(collider);
            return;
        }
        btCollisionObject& object = *state.object;
        btVector3 oldMin;
        btVector3 oldMax;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), oldMin, oldMax);
        object.setWorldTransform(ToBullet(collider.GetWorldPose()));
        dynamics_->updateSingleAabb(&object);
        if (state.role == Role::StaticCollider) {
            // What rested on it, and what it reaches now, look again.
            WakeBodiesIn(oldMin, oldMax);
            btVector3 newMin;
            btVector3 newMax;
            object.getCollisionShape()->getAabb(object.getWorldTransform(), newMin, newMax);
            WakeBodiesIn(newMin, newMax);
        }
        return;
    }

    // Part of a body: only a move between the collider and its body matters here; the body's
    // own moves are the body's business.
    RigidBody& owner = *state.owner;
    if (!ChangedBelow(transform, owner.GetTransform(), state.syncStamp)) {
        return;
    }
    state.syncStamp = Transform::LatestChangeStamp();
    if (FindOwner(collider) != &owner || collider.GetWorldShape() != state.builtShape) {
        ColliderChanged(collider);
        return;
    }
    const btTransform entityPose = EntityPoseOf(owner);
    state.inBody = entityPose.inverse() * ToBullet(collider.GetWorldPose());
    if (state.role == Role::Sensor) {
        PlaceSensor(collider, entityPose);
    } else if (!owner.state_->needsRebuild) {
        owner.state_->needsRebuild = true;
        rebuildQueue_.push_back(&owner);
    }
}

void BulletWorld::SyncBody(RigidBody& body) {
    BodyState& state = *body.state_;
    btRigidBody& rigid = *state.body;
    state.moved = false;
    state.velocityBeforeStep = ToGlm(rigid.getLinearVelocity());
    const Transform& transform = body.GetTransform();

    const bool transformMoved = transform.WorldPoseChangedInWalkSince(state.syncStamp);
    if (transformMoved) {
        state.syncStamp = Transform::LatestChangeStamp();
        // A new scale changes the sizes of its colliders.
        bool resized = false;
        for (const std::vector<Collider*>* members : {&state.solids, &state.triggers}) {
            for (Collider* member : *members) {
                if (member->GetWorldShape() != member->state_->builtShape) {
                    resized = true;
                }
            }
        }
        if (resized) {
            // Copied out first (rebuilding a member changes the body's lists), into kept room.
            resizedMembers_.assign(state.solids.begin(), state.solids.end());
            resizedMembers_.insert(resizedMembers_.end(), state.triggers.begin(), state.triggers.end());
            for (Collider* member : resizedMembers_) {
                ColliderChanged(*member);
            }
            resizedMembers_.clear();
        }
    }

    const bool requested = state.movePosition.has_value() || state.moveRotation.has_value();
    if (!requested && !transformMoved) {
        return;
    }
    btTransform entityPose = EntityPoseOf(body);
    if (requested) {
        const Pose current = ToPose(rigid.getWorldTransform() * state.entityToBody.inverse());
        entityPose = ToBullet(Pose{state.movePosition.value_or(current.position),
                                   state.moveRotation.value_or(current.rotation)});
        state.movePosition.reset();
        state.moveRotation.reset();
    }
    if (body.isKinematic_) {
        // The step turns the distance to the new pose into velocity, so it pushes what it meets.
        rigid.setWorldTransform(entityPose * state.entityToBody);
        Wake(rigid);
        state.moved = true;
        state.movedByRequest = requested;
        dynamics_->updateSingleAabb(&rigid);
        for (Collider* trigger : state.triggers) {
            PlaceSensor(*trigger, entityPose);
        }
    } else {
        // A dynamic body jumps there, keeping its velocity.
        TeleportBody(body, ToPose(entityPose));
    }
}

void BulletWorld::WritePosesBack() {
    writeBack_.clear();
    // A body left out rests: asleep, unmoved, its sensors asleep, so settling it changes nothing.
    for (RigidBody* body : bodyVisits_) {
        BodyState& state = *body->state_;
        const bool simulated = !body->isKinematic_ && state.body->isActive();
        if (simulated || state.movedByRequest) {
            // Settles once its pose is back, below.
            writeBack_.push_back({DepthOf(body->GetTransform()), state.slot, body});
            continue;
        }
        if (state.moved) {
            // A kinematic body that followed its transform: the transform is already there.
            const btTransform entityPose = state.body->getWorldTransform() * state.entityToBody.inverse();
            for (Collider* trigger : state.triggers) {
                PlaceSensor(*trigger, entityPose);
            }
        }
        // Nothing below touches this body again. (Settling only sets its own objects' activation,
        // which nothing done for other bodies reads.)
        SettleActivation(*body);
    }
    // Parents first: a child's world pose is only right once its parent's is.
    std::sort(writeBack_.begin(), writeBack_.end(), [](const WriteBack& x, const WriteBack& y) {
        return x.depth != y.depth ? x.depth < y.depth : x.slot < y.slot;
    });
    for (const WriteBack& entry : writeBack_) {
        BodyState& state = *entry.body->state_;
        const btTransform entityPose = state.body->getWorldTransform() * state.entityToBody.inverse();
        const Pose pose = ToPose(entityPose);
        Transform& transform = entry.body->GetTransform();
        transform.SetPosition(pose.position);
        transform.SetRotation(pose.rotation);
        state.syncStamp = Transform::LatestChangeStamp();
        state.moved = true;
        state.movedByRequest = false;
        for (Collider* trigger : state.triggers) {
            PlaceSensor(*trigger, entityPose);
        }
        SettleActivation(*entry.body);
    }
}

bool BulletWorld::StoodStill(const void* world, ContactTracker::Source object) {
    return static_cast<const btCollisionObject*>(object)->getUserIndex2() !=
           static_cast<const BulletWorld*>(world)->stepStamp_;
}

void BulletWorld::GatherContacts() {
    // A manifold Bullet did not test in this step (both its objects asleep or static, neither
    // moved by us) holds what it held: the pairs it gave stand without being gathered again.
    const bool everything = std::exchange(pairsRebuilt_, false);
    contacts_.BeginStep();
    btDispatcher& dispatcher = *dynamics_->getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold.getNumContacts();
        if (points == 0) {
            continue;
        }
        const btCollisionObject& a = *manifold.getBody0();
        const btCollisionObject& b = *manifold.getBody1();
        if (!everything && StoodStill(this, &a) && StoodStill(this, &b)) {
            continue;
        }
        if (!MayTouch(a, b)) {
            continue;
        }
        const glm::vec3 relativeVelocity = RelativeVelocity(a, b);
        const Collider* lastTrigger[2] = {nullptr, nullptr};
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            if (point.getDistance() > TouchDistance) {
                continue;
            }
            const Collider* first = ColliderOf(a, point.m_index0);
            const Collider* second = ColliderOf(b, point.m_index1);
            if (first == nullptr || second == nullptr || first == second ||
                !LayersCollide(first->state_->layer, second->state_->layer)) {
                continue;
            }
            // A trigger pair needs one touch, not one per point.
            const bool trigger = first->isTrigger_ || second->isTrigger_;
            if (trigger && lastTrigger[0] == first && lastTrigger[1] == second) {
                continue;
            }
            if (trigger) {
                lastTrigger[0] = first;
                lastTrigger[1] = second;
            }
            const ContactPoint contact{
                ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                ToGlm(point.m_normalWorldOnB), point.getDistance()};
            contacts_.AddTouch(*first, *second, trigger, contact, relativeVelocity, &a, &b);
        }
    }
    if (everything) {
        contacts_.EndStep();
    } else {
        std::sort(placedObjects_.begin(), placedObjects_.end(), std::less<>());
        placedObjects_.erase(std::unique(placedObjects_.begin(), placedObjects_.end()), placedObjects_.end());
        contacts_.EndStep(placedObjects_);
    }
}

glm::vec3 BulletWorld::RelativeVelocity(const btCollisionObject& a, const btCollisionObject& b) const {
    auto before = [](const btCollisionObject& object) {
        switch (RoleOf(object)) {
        case Role::BodySolids:
            return static_cast<const RigidBody*>(object.getUserPointer())->state_->velocityBeforeStep;
        case Role::Sensor: {
            const RigidBody* owner = static_cast<const Collider*>(object.getUserPointer())->state_->owner;
            return owner ? owner->state_->velocityBeforeStep : glm::vec3(0.0f);
        }
        case Role::Character:
            return static_cast<const CharacterController*>(object.getUserPointer())->GetVelocity();
        case Role::StaticCollider:
            break;
        }
        return glm::vec3(0.0f);
    };
    return before(a) - before(b);
}

void BulletWorld::SettleActivation(RigidBody& body) {
    BodyState& state = *body.state_;
    btRigidBody& rigid = *state.body;
    // Nothing moves a kinematic body but game code: after a whole step without a move it sleeps,
    // and pairs in which both sides sleep cost nothing (their contacts stand as they were).
    if (body.isKinematic_ && !state.moved && rigid.getActivationState() != ISLAND_SLEEPING) {
        rigid.forceActivationState(ISLAND_SLEEPING);
    }
    const int sensors = rigid.getActivationState() == ISLAND_SLEEPING ? ISLAND_SLEEPING : ACTIVE_TAG;
    for (Collider* trigger : state.triggers) {
        btCollisionObject& sensor = *trigger->state_->object;
        if (sensor.getActivationState() != sensors) {
            sensor.forceActivationState(sensors);
        }
    }
}

} // namespace sky::platform::bullet
