// Bullet's setup, the pair rules, and how bodies and colliders join, change and leave it.
#include "platform/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <bit>
#include <cassert>

#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletBlockPool.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::platform::bullet {

namespace {

// Members and scratch reserved up front, so a level's worth of bodies never regrows them.
constexpr std::size_t InitialMembers = 1024;
// Room around a moved or removed solid in which resting bodies are woken, in units.
constexpr btScalar WakeMargin = 0.05f;

// The pair rules kept on an object: its user index holds the role (RoleOf), then one bit for each
// flag of ObjectInfo, then the number of the body it belongs to; user index 3 holds its layers.
namespace rule {
constexpr int Moves = 1 << 3;
constexpr int Dynamic = 1 << 4;
constexpr int Trigger = 1 << 5;
constexpr int DetectCollisions = 1 << 6;
constexpr int Placeholder = 1 << 7;
constexpr int BodyShift = 8;
// Room for this many bodies in one world at once.
[[maybe_unused]] constexpr int MaxBodies = (1 << (31 - BodyShift)) - 1;
} // namespace rule

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape) {
    switch (shape.kind) {
    case ShapeKind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBullet(shape.halfExtents));
        // Bullet rounds a box's corners by its margin: keep thin boxes thin.
        box->setMargin(std::min(box->getMargin(), 0.5f * shape.SmallestHalfSize()));
        return box;
    }
    case ShapeKind::Sphere:
        return std::make_unique<btSphereShape>(shape.radius);
    case ShapeKind::Capsule: {
        const btScalar cylinder = 2.0f * shape.HalfSegment();
        switch (shape.axis) {
        case CapsuleAxis::X:
            return std::make_unique<btCapsuleShapeX>(shape.radius, cylinder);
        case CapsuleAxis::Y:
            return std::make_unique<btCapsuleShape>(shape.radius, cylinder);
        case CapsuleAxis::Z:
            return std::make_unique<btCapsuleShapeZ>(shape.radius, cylinder);
        }
        break;
    }
    }
    return std::make_unique<btSphereShape>(shape.radius);
}

} // namespace

/* BULLET HOOKS */

// Bullet asks its dispatcher before every narrow-phase test and every continuous sweep, so the
// pair rules also hold for pairs that were made before a rule changed.
class BulletWorld::RuleDispatcher final : public btCollisionDispatcher {
public:
    RuleDispatcher(btCollisionConfiguration* configuration, const BulletWorld& world)
        : btCollisionDispatcher(configuration), world_(world) {}

    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && world_.MayTouch(*a, *b);
    }

private:
    const BulletWorld& world_;
};

// The same rules keep pairs that can never touch out of the broadphase's pair list.
class BulletWorld::PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const BulletWorld& world) : world_(world) {}

    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
            (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        return world_.MayTouch(*static_cast<const btCollisionObject*>(a->m_clientObject),
                               *static_cast<const btCollisionObject*>(b->m_clientObject));
    }

private:
    const BulletWorld& world_;
};

// Bullet places every awake object's bounds here before it looks for contacts (and so do we for
// what we move): each object placed in a step is stamped with the step's number, and an object
// without it stood still, asleep or static, with contacts exactly as they were.
class BulletWorld::StampingBroadphase final : public btDbvtBroadphase {
public:
    explicit StampingBroadphase(BulletWorld& world) : world_(world) {}

    void setAabb(btBroadphaseProxy* proxy, const btVector3& min, const btVector3& max,
                 btDispatcher* dispatcher) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object->getUserIndex2() != world_.stepStamp_) {
            object->setUserIndex2(world_.stepStamp_);
            world_.placedObjects_.push_back(object);
        }
        btDbvtBroadphase::setAabb(proxy, min, max, dispatcher);
    }

private:
    BulletWorld& world_;
};

// The parts of a compound body carry their own colliders' layers: Bullet asks before testing a
// part against anything.
bool BulletWorld::ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* first = static_cast<const Collider*>(a->getUserPointer());
    const auto* second = static_cast<const Collider*>(b->getUserPointer());
    if (first == nullptr || second == nullptr || first->state_->world == nullptr) {
        return true;
    }
    return first->state_->world->LayersCollide(first->state_->layer, second->state_->layer);
}

/* CONSTRUCTION */

BulletWorld::BulletWorld(const PhysicsSettings& settings) : settings_(settings) {
    // Before Bullet's first allocation: nothing of Bullet's exists before the first world.
    InstallBulletBlockPool();
    layerMasks_.fill(~std::uint32_t{0});
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<RuleDispatcher>(configuration_.get(), *this);
    broadphase_ = std::make_unique<StampingBroadphase>(*this);
    pairFilter_ = std::make_unique<PairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(pairFilter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get());
    dynamics_->setGravity(ToBullet(settings_.gravity));
    dynamics_->getSolverInfo().m_numIterations = std::max(1, settings_.solverIterations);
    // Static colliders only move when game code moves them, and then we update their bounds.
    dynamics_->setForceUpdateAllAabbs(false);
    gCompoundChildShapePairCallback = &BulletWorld::ChildShapesMayTouch;

    bodies_.Reserve(InitialMembers);
    colliders_.Reserve(InitialMembers);
    writeBack_.reserve(InitialMembers);
    rebuildQueue_.reserve(64);
    resizedMembers_.reserve(64);
    freeRuleIds_.reserve(InitialMembers);
    treeStack_.reserve(256);
    moves_.reserve(InitialMembers);
    moveStack_.reserve(256);
    colliderVisits_.reserve(InitialMembers);
    bodyVisits_.reserve(InitialMembers);
    awake_.reserve(InitialMembers);
    restingDynamic_.reserve(InitialMembers);
    placedObjects_.reserve(InitialMembers);
}

BulletWorld::~BulletWorld() {
    // Components outlive nothing of ours in a normal teardown (they leave in OnDisable first);
    // anything still here is taken out so that neither side touches the other afterwards.
    for (std::size_t i = 0; i < colliders_.Slots(); ++i) {
        if (Collider* collider = colliders_[i]) {
            ColliderState& state = *collider->state_;
            if (state.object && state.object->getBroadphaseHandle()) {
                dynamics_->removeCollisionObject(state.object.get());
            }
            state.owner = nullptr;
            state.onOwnerEntity = false;
            state.world = nullptr;
        }
    }
    for (std::size_t i = 0; i < bodies_.Slots(); ++i) {
        if (RigidBody* body = bodies_[i]) {
            BodyState& state = *body->state_;
            if (state.body->isInWorld()) {
                dynamics_->removeRigidBody(state.body.get());
            }
            state.solids.clear();
            state.triggers.clear();
            state.world = nullptr;
        }
    }
}

/* RULES */

ObjectInfo BulletWorld::Info(const btCollisionObject& object) {
    ObjectInfo info;
    switch (RoleOf(object)) {
    case Role::BodySolids: {
        auto* body = static_cast<RigidBody*>(object.getUserPointer());
        info.body = body;
        info.moves = true;
        info.dynamic = !body->isKinematic_;
        info.detectCollisions = body->detectCollisions_;
        info.placeholder = body->state_->solids.empty();
        for (const Collider* solid : body->state_->solids) {
            info.layers |= std::uint32_t{1} << solid->state_->layer;
        }
        break;
    }
    case Role::Sensor: {
        const auto* collider = static_cast<const Collider*>(object.getUserPointer());
        info.body = collider->state_->owner;
        info.moves = true;
        info.trigger = true;
        info.detectCollisions = info.body == nullptr || info.body->detectCollisions_;
        info.layers = std::uint32_t{1} << collider->state_->layer;
        break;
    }
    case Role::StaticCollider: {
        const auto* collider = static_cast<const Collider*>(object.getUserPointer());
        info.trigger = collider->isTrigger_;
        info.layers = std::uint32_t{1} << collider->state_->layer;
        break;
    }
    case Role::Character: {
        const auto* collider = static_cast<const Collider*>(object.getUserPointer());
        info.moves = true;
        info.layers = std::uint32_t{1} << collider->state_->layer;
        break;
    }
    }
    return info;
}

bool BulletWorld::MayTouch(const btCollisionObject& a, const btCollisionObject& b) const {
    const bool allowed = KeptRulesAllow(a, b);
    assert(allowed == RulesAllow(Info(a), Info(b)) && "the rules kept on an object are out of date");
    return allowed;
}

bool BulletWorld::KeptRulesAllow(const btCollisionObject& a, const btCollisionObject& b) const {
    const int x = a.getUserIndex();
    const int y = b.getUserIndex();
    // A body's own parts and sensors never meet each other.
    const int bodyX = x >> rule::BodyShift;
    if (bodyX != 0 && bodyX == (y >> rule::BodyShift)) {
        return false;
    }
    // Two things that never move have nothing to report.
    if (((x | y) & rule::Moves) == 0) {
        return false;
    }
    if ((x & y & rule::DetectCollisions) == 0 || ((x | y) & rule::Placeholder) != 0) {
        return false;
    }
    // Solid contacts need something the simulation moves; triggers only need a body or character.
    if (((x | y) & (rule::Trigger | rule::Dynamic)) == 0) {
        return false;
    }
    const auto layersX = static_cast<std::uint32_t>(a.getUserIndex3());
    const auto layersY = static_cast<std::uint32_t>(b.getUserIndex3());
    for (std::uint32_t layers = layersX; layers != 0; layers &= layers - 1) {
        if ((layerMasks_[std::countr_zero(layers)] & layersY) != 0) {
            return true;
        }
    }
    return false;
}

bool BulletWorld::RulesAllow(const ObjectInfo& x, const ObjectInfo& y) const {
    // The same rules as KeptRulesAllow, from the components themselves.
    if (x.body != nullptr && x.body == y.body) {
        return false;
    }
    if (!x.moves && !y.moves) {
        return false;
    }
    if (!x.detectCollisions || !y.detectCollisions || x.placeholder || y.placeholder) {
        return false;
    }
    if (!x.trigger && !y.trigger && !x.dynamic && !y.dynamic) {
        return false;
    }
    for (std::uint32_t layers = x.layers; layers != 0; layers &= layers - 1) {
        if ((layerMasks_[std::countr_zero(layers)] & y.layers) != 0) {
            return true;
        }
    }
    return false;
}

void BulletWorld::StoreRules(btCollisionObject& object) const {
    const ObjectInfo info = Info(object);
    int packed = object.getUserIndex() & 0x7;
    packed |= info.moves ? rule::Moves : 0;
    packed |= info.dynamic ? rule::Dynamic : 0;
    packed |= info.trigger ? rule::Trigger : 0;
    packed |= info.detectCollisions ? rule::DetectCollisions : 0;
    packed |= info.placeholder ? rule::Placeholder : 0;
    if (info.body != nullptr && info.body->state_->world == this) {
        packed |= info.body->state_->ruleId << rule::BodyShift;
    }
    object.setUserIndex(packed);
    object.setUserIndex3(static_cast<int>(info.layers));
}

void BulletWorld::SetLayersCollide(int a, int b, bool collide) {
    const std::uint32_t bitA = std::uint32_t{1} << a;
    const std::uint32_t bitB = std::uint32_t{1} << b;
    layerMasks_[a] = collide ? (layerMasks_[a] | bitB) : (layerMasks_[a] & ~bitB);
    layerMasks_[b] = collide ? (layerMasks_[b] | bitA) : (layerMasks_[b] & ~bitA);
    // Pairs are picked when objects first overlap: every object picks again.
    btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
    for (int i = objects.size() - 1; i >= 0; --i) {
        RefreshPairs(*objects[i]);
    }
}

Collider* BulletWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    if (RoleOf(object) != Role::BodySolids) {
        return static_cast<Collider*>(object.getUserPointer());
    }
    const std::vector<Collider*>& solids = static_cast<RigidBody*>(object.getUserPointer())->state_->solids;
    if (solids.size() == 1) {
        return solids.front();
    }
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < solids.size() ? solids[childIndex]
                                                                                   : nullptr;
}

/* MEMBERSHIP */

int BulletWorld::LayerOf(const Collider& collider) {
    return collider.GetEntity().GetLayer();
}

RigidBody* BulletWorld::FindOwner(const Collider& collider) {
    if (collider.IsCharacter()) {
        return nullptr;
    }
    for (const Entity* entity = &collider.GetEntity(); entity; entity = entity->GetParent()) {
        for (std::size_t i = 0; i < entity->GetComponentCount(); ++i) {
            auto* body = dynamic_cast<RigidBody*>(&entity->GetComponentAt(i));
            if (body && body->InPhysics()) {
                return body;
            }
        }
    }
    return nullptr;
}

void BulletWorld::AddCollider(Collider& collider) {
    if (!collider.state_) {
        collider.state_ = std::make_unique<ColliderState>();
    }
    ColliderState& state = *collider.state_;
    assert(state.world == nullptr && "a collider joins physics once per enabling");
    state.world = this;
    state.slot = colliders_.Add(&collider);
    state.layer = LayerOf(collider);
    if (scene_ == nullptr) {
        scene_ = collider.GetEntity().GetWorld();
    }
    collider.GetTransform().Watch();
    state.syncStamp = Transform::LatestChangeStamp();
    BuildShape(collider);
    Attach(collider, FindOwner(collider));
}

void BulletWorld::RemoveCollider(Collider& collider) {
    ColliderState& state = *collider.state_;
    assert(state.world == this);
    Detach(collider);
    contacts_.Forget(collider);
    state.world = nullptr;
    colliders_.RemoveAt(state.slot);
}

void BulletWorld::ColliderChanged(Collider& collider) {
    ColliderState& state = *collider.state_;
    Detach(collider);
    BuildShape(collider);
    state.layer = LayerOf(collider);
    state.syncStamp = Transform::LatestChangeStamp();
    Attach(collider, FindOwner(collider));
}

void BulletWorld::Rehome(Collider& collider) {
    if (FindOwner(collider) != collider.state_->owner) {
        Detach(collider);
        Attach(collider, FindOwner(collider));
    }
}

void BulletWorld::BuildShape(Collider& collider) {
    ColliderState& state = *collider.state_;
    state.builtShape = collider.GetWorldShape();
    state.shape = MakeShape(state.builtShape);
    state.shape->setUserPointer(&collider);
}

void BulletWorld::Attach(Collider& collider, RigidBody* owner) {
    ColliderState& state = *collider.state_;
    state.owner = owner;
    state.onOwnerEntity = owner != nullptr && &owner->GetEntity() == &collider.GetEntity();
    const btTransform pose = ToBullet(collider.GetWorldPose());

    if (owner && !collider.isTrigger_) {
        // A solid part of the body's shape: it has no object of its own.
        state.role = Role::BodySolids;
        state.inBody = EntityPoseOf(*owner).inverse() * pose;
        owner->state_->solids.push_back(&collider);
        RebuildBody(*owner);
        return;
    }

    state.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *state.object;
    object.setCollisionShape(state.shape.get());
    object.setUserPointer(&collider);
    if (collider.IsCharacter()) {
        state.role = Role::Character;
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object.forceActivationState(DISABLE_DEACTIVATION);
        object.setWorldTransform(pose);
    } else if (owner) {
        // A trigger riding on a body: awake while its body moves, so that it notices static
        // colliders too, and asleep with it (its contacts then stand as they were).
        state.role = Role::Sensor;
        state.inBody = EntityPoseOf(*owner).inverse() * pose;
        object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        object.forceActivationState(ACTIVE_TAG);
        object.setWorldTransform(EntityPoseOf(*owner) * state.inBody);
        owner->state_->triggers.push_back(&collider);
        Disturb(*owner);
    } else {
        state.role = Role::StaticCollider;
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (collider.isTrigger_) {
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        }
        object.setCollisionFlags(flags);
        // Asleep like every static thing: only what moves tests itself against it.
        object.forceActivationState(ISLAND_SLEEPING);
        object.setWorldTransform(pose);
    }
    object.setUserIndex(static_cast<int>(state.role));
    StoreRules(object);
    dynamics_->addCollisionObject(&object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    PairsRebuilt();
    if (state.role == Role::StaticCollider) {
        // Sleeping things around a new static collider would never notice it otherwise.
        btVector3 min;
        btVector3 max;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
        WakeBodiesIn(min, max);
    }
}

void BulletWorld::Detach(Collider& collider) {
    ColliderState& state = *collider.state_;
    if (state.object) {
        if (state.object->getBroadphaseHandle()) {
            btVector3 min;
            btVector3 max;
            state.object->getCollisionShape()->getAabb(state.object->getWorldTransform(), min, max);
            dynamics_->removeCollisionObject(state.object.get());
            PairsRebuilt();
            if (state.role == Role::StaticCollider && !collider.isTrigger_) {
                WakeBodiesIn(min, max);
            }
        }
        state.object.reset();
    }
    RigidBody* owner = std::exchange(state.owner, nullptr);
    state.onOwnerEntity = false;
    if (owner && owner->state_->world == this) {
        BodyState& body = *owner->state_;
        Disturb(*owner);
        if (state.role == Role::Sensor) {
            std::erase(body.triggers, &collider);
        } else {
            std::erase(body.solids, &collider);
            RebuildBody(*owner);
        }
    }
}

void BulletWorld::AddBody(RigidBody& body) {
    if (!body.state_) {
        body.state_ = std::make_unique<BodyState>();
        BodyState& fresh = *body.state_;
        fresh.placeholder = std::make_unique<btSphereShape>(0.01f);
        btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, fresh.placeholder.get());
        fresh.body = std::make_unique<btRigidBody>(info);
        fresh.body->setUserPointer(&body);
        fresh.body->setUserIndex(static_cast<int>(Role::BodySolids));
        fresh.body->setSleepingThresholds(settings_.sleepLinearSpeed, settings_.sleepAngularSpeed);
    }
    BodyState& state = *body.state_;
    assert(state.world == nullptr && "a body joins physics once per enabling");
    state.world = this;
    state.slot = bodies_.Add(&body);
    if (!freeRuleIds_.empty()) {
        state.ruleId = freeRuleIds_.back();
        freeRuleIds_.pop_back();
    } else {
        assert(nextRuleId_ <= rule::MaxBodies && "too many bodies in one world");
        state.ruleId = nextRuleId_++;
    }
    state.syncStamp = Transform::LatestChangeStamp();
    state.movePosition.reset();
    state.moveRotation.reset();
    if (scene_ == nullptr) {
        scene_ = body.GetEntity().GetWorld();
    }
    body.GetTransform().Watch();
    Disturb(body);

    btRigidBody& rigid = *state.body;
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.clearForces();
    rigid.setCollisionFlags(body.isKinematic_ ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0.0f);
    body.ApplyDamping();
    body.ApplyConstraints();
    RebuildBody(body);

    // Colliders already in physics below it (a body added at run time) now belong to it.
    auto adopt = [this](auto& self, const Entity& entity) -> void {
        if (!entity.IsActiveInHierarchy()) {
            return;
        }
        for (std::size_t i = 0; i < entity.GetComponentCount(); ++i) {
            auto* collider = dynamic_cast<Collider*>(&entity.GetComponentAt(i));
            if (collider && collider->IsInPhysics()) {
                Rehome(*collider);
            }
        }
        for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
            self(self, entity.GetChild(i));
        }
    };
    adopt(adopt, body.GetEntity());
}

void BulletWorld::RemoveBody(RigidBody& body) {
    BodyState& state = *body.state_;
    assert(state.world == this);
    if (state.body->isInWorld()) {
        btVector3 min;
        btVector3 max;
        state.body->getAabb(min, max);
        dynamics_->removeRigidBody(state.body.get());
        PairsRebuilt();
        WakeBodiesIn(min, max);
    }
    // Vacated now, its gap closed after the members are rehomed: their walk needs no slots.
    const std::uint32_t slot = state.slot;
    state.world = nullptr;
    if (std::exchange(state.awake, false)) {
        std::erase(awake_, &body);
    }
    if (std::exchange(state.restingDynamic, false)) {
        std::erase(restingDynamic_, &body);
    }
    freeRuleIds_.push_back(std::exchange(state.ruleId, 0));

    // Its colliders move to the next body above, or become static; the ones leaving with it (its
    // entity is being deactivated or destroyed) wait for their own OnDisable.
    std::vector<Collider*> members = std::move(state.solids);
    members.insert(members.end(), state.triggers.begin(), state.triggers.end());
    state.solids.clear();
    state.triggers.clear();
    for (Collider* collider : members) {
        ColliderState& member = *collider->state_;
        if (member.object && member.object->getBroadphaseHandle()) {
            dynamics_->removeCollisionObject(member.object.get());
            PairsRebuilt();
        }
        member.object.reset();
        member.owner = nullptr;
        member.onOwnerEntity = false;
        if (collider->IsActiveAndEnabled()) {
            Attach(*collider, FindOwner(*collider));
        }
    }
    bodies_.RemoveAt(slot);
}

void BulletWorld::RefreshPairs(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return;
    }
    const int group = proxy->m_collisionFilterGroup;
    const int mask = proxy->m_collisionFilterMask;
    PairsRebuilt();
    StoreRules(object);
    DisturbOwnerOf(object);
    if (btRigidBody* rigid = btRigidBody::upcast(&object)) {
        dynamics_->removeRigidBody(rigid);
        dynamics_->addRigidBody(rigid, group, mask);
        Wake(*rigid);
    } else {
        dynamics_->removeCollisionObject(&object);
        dynamics_->addCollisionObject(&object, group, mask);
    }
}

void BulletWorld::RefreshBodyPairs(RigidBody& body) {
    BodyState& state = *body.state_;
    RefreshPairs(*state.body);
    for (Collider* trigger : state.triggers) {
        RefreshPairs(*trigger->state_->object);
    }
}

void BulletWorld::DisturbOwnerOf(const btCollisionObject& object) {
    switch (RoleOf(object)) {
    case Role::BodySolids:
        Disturb(*static_cast<RigidBody*>(object.getUserPointer()));
        break;
    case Role::Sensor:
        if (RigidBody* owner = static_cast<const Collider*>(object.getUserPointer())->state_->owner) {
            Disturb(*owner);
        }
        break;
    case Role::StaticCollider:
    case Role::Character:
        break;
    }
}

void BulletWorld::Disturb(RigidBody& body) {
    BodyState& state = *body.state_;
    if (state.world == this && !state.awake) {
        state.awake = true;
        awake_.push_back(&body);
    }
}

void BulletWorld::WakeBodiesIn(const btVector3& min, const btVector3& max) {
    struct Waker final : btDbvt::ICollide {
        explicit Waker(BulletWorld& world) : world_(world) {}
        void Process(const btDbvtNode* leaf) override {
            auto* object =
                static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
            const auto role = RoleOf(*object);
            if (role == Role::BodySolids || role == Role::Sensor) {
                Wake(*object);
                world_.DisturbOwnerOf(*object);
            }
        }
        BulletWorld& world_;
    } waker(*this);
    const btVector3 margin(WakeMargin, WakeMargin, WakeMargin);
    const btDbvtVolume volume = btDbvtVolume::FromMM(min - margin, max + margin);
    for (btDbvt& tree : broadphase_->m_sets) {
        tree.collideTVNoStackAlloc(tree.m_root, volume, treeStack_, waker);
    }
}

void BulletWorld::Wake(btCollisionObject& object) {
    // Forced: Bullet leaves kinematic and static-flagged objects alone otherwise.
    object.activate(true);
}

/* BODIES */

btTransform BulletWorld::EntityPoseOf(const RigidBody& body) const {
    return WorldPose(body.GetTransform());
}

void BulletWorld::RebuildBody(RigidBody& body) {
    BodyState& state = *body.state_;
    btRigidBody& rigid = *state.body;
    if (rigid.isInWorld()) {
        dynamics_->removeRigidBody(&rigid);
        PairsRebuilt();
    }
    const btTransform entityPose = EntityPoseOf(body);
    const btTransform toEntity = entityPose.inverse();

    btCollisionShape* shape = state.placeholder.get();
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0, 0, 0);
    state.compound.reset();
    if (state.solids.size() == 1) {
        // One solid: its own shape is the body's, and the body's frame is the collider's, so
        // continuous detection (which needs a single convex shape) works.
        ColliderState& solid = *state.solids.front()->state_;
        solid.inBody = toEntity * ToBullet(state.solids.front()->GetWorldPose());
        shape = solid.shape.get();
        principal = solid.inBody;
        shape->calculateLocalInertia(body.mass_, inertia);
    } else if (state.solids.size() > 1) {
        // The mass is shared by volume; the body's frame sits at the centre of mass, on the
        // principal axes, and the parts are placed around it.
        float volume = 0.0f;
        for (const Collider* solid : state.solids) {
            volume += solid->state_->builtShape.Volume();
        }
        btCompoundShape parts(false, static_cast<int>(state.solids.size()));
        std::vector<btScalar> masses;
        masses.reserve(state.solids.size());
        for (Collider* solid : state.solids) {
            ColliderState& part = *solid->state_;
            part.inBody = toEntity * ToBullet(solid->GetWorldPose());
            parts.addChildShape(part.inBody, part.shape.get());
            masses.push_back(volume > 0.0f ? body.mass_ * part.builtShape.Volume() / volume
                                           : body.mass_ / static_cast<float>(state.solids.size()));
        }
        parts.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        const btTransform fromPrincipal = principal.inverse();
        state.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(state.solids.size()));
        for (const Collider* solid : state.solids) {
            state.compound->addChildShape(fromPrincipal * solid->state_->inBody, solid->state_->shape.get());
        }
        shape = state.compound.get();
    }
    state.entityToBody = principal;
    rigid.setCollisionShape(shape);
    if (body.isKinematic_) {
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        rigid.setMassProps(body.mass_, inertia);
    }
    rigid.setCenterOfMassTransform(entityPose * principal);
    rigid.updateInertiaTensor();
    body.ApplyGravity();
    body.ApplyContinuousDetection();
    for (Collider* trigger : state.triggers) {
        PlaceSensor(*trigger, entityPose);
    }
    state.needsRebuild = false;
    if (state.world == this) {
        StoreRules(rigid);
        AddToDynamics(body);
        Disturb(body);
    }
}

void BulletWorld::AddToDynamics(RigidBody& body) {
    btRigidBody& rigid = *body.state_->body;
    dynamics_->addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    PairsRebuilt();
    // Adding a body resets its gravity when it is not told to keep its own.
    body.ApplyGravity();
    // NOTE: Bullet puts a kinematic body (mass 0) to sleep as it is added; awake, it looks at its
    // new pairs in the next step before it may sleep again.
    Wake(rigid);
}

void BulletWorld::PlaceSensor(Collider& collider, const btTransform& entityPose) {
    ColliderState& state = *collider.state_;
    state.object->setWorldTransform(entityPose * state.inBody);
    Wake(*state.object);
    if (state.object->getBroadphaseHandle()) {
        dynamics_->updateSingleAabb(state.object.get());
    }
}

void BulletWorld::TeleportBody(RigidBody& body, const Pose& entityPose) {
    BodyState& state = *body.state_;
    btRigidBody& rigid = *state.body;
    const btTransform pose = ToBullet(entityPose);
    // Both the pose and the one it came from, so a kinematic body gains no velocity by jumping.
    rigid.setCenterOfMassTransform(pose * state.entityToBody);
    Wake(rigid);
    Transform& transform = body.GetTransform();
    transform.SetPosition(entityPose.position);
    transform.SetRotation(entityPose.rotation);
    state.syncStamp = Transform::LatestChangeStamp();
    Disturb(body);
    if (rigid.isInWorld()) {
        dynamics_->updateSingleAabb(&rigid);
    }
    for (Collider* trigger : state.triggers) {
        PlaceSensor(*trigger, pose);
    }
}

void BulletWorld::SetGravity(glm::vec3 gravity) {
    settings_.gravity = gravity;
    dynamics_->setGravity(ToBullet(gravity));
    for (std::size_t i = 0; i < bodies_.Slots(); ++i) {
        if (RigidBody* body = bodies_[i]) {
            body->ApplyGravity();
            body->state_->body->activate(true);
            Disturb(*body);
        }
    }
}

} // namespace sky::platform::bullet
