// BulletWorld: the Bullet side of one physics world: Bullet's pieces, the objects behind bodies and
// colliders, the rules on which pairs touch, and the step (transforms in, simulate, poses out,
// contacts). Internal: only this folder's .cpp files include it, so Bullet stays out of headers.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/RemovableList.h"
#include "platform/core/StepProfile.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/RaycastHit.h"

namespace sky::platform {
class Collider;
class Component;
class RigidBody;
class Transform;
class TypeDescriptor;
class World;
} // namespace sky::platform

namespace sky::platform::bullet {

class BulletWorld;

// What a Bullet collision object stands for, kept in its user index; its user pointer is the
// RigidBody (BodySolids) or the Collider (every other role).
enum class Role : int {
    // A rigid body: its solid colliders as one shape (the collider's own, or a compound).
    BodySolids = 1,
    // A trigger collider that rides on a body and reports as the body's.
    Sensor,
    // A collider without a body: it stays where its transform puts it.
    StaticCollider,
    // A character controller's capsule, moved only by its sweeps.
    Character,
};

// The Bullet half of one Collider. Lives from the collider's first enabling to its destruction.
struct ColliderState {
    // The world it is in; null while out of physics.
    BulletWorld* world = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    // What `shape` was built from, to notice size and scale changes.
    ColliderShape builtShape;
    // Its own Bullet object when static, a sensor or a character; a body's solid collider has
    // none and is a part of the body's shape instead.
    std::unique_ptr<btCollisionObject> object;
    Role role = Role::StaticCollider;
    // The body it belongs to (as a solid part or as a sensor), null when static.
    // NOTE: membership is undone in OnDisable before anything can be destroyed, so the
    // pointers between bodies and colliders are never stale.
    RigidBody* owner = nullptr;
    // It sits on its owner's own entity, so it moves only with the body (and nothing between the
    // two can change): kept with `owner`.
    bool onOwnerEntity = false;
    // Pose of the shape in the owner's entity frame (position and rotation, no scale).
    btTransform inBody = btTransform::getIdentity();
    // Transform change stamp this collider was last brought in line with.
    std::uint64_t syncStamp = 0;
    // The step's visit it was last listed for (BulletWorld::visitMark_).
    std::uint32_t visitMark = 0;
    // Entity layer as the pair rules last saw it.
    int layer = 0;
    // Index in BulletWorld's collider list.
    std::uint32_t slot = 0;
};

// The Bullet half of one RigidBody. Lives from the body's first enabling to its destruction.
struct BodyState {
    BulletWorld* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    // The shape of a body with two or more solid colliders; with one, the collider's own shape is
    // the body's; with none, a small placeholder that the pair rules never let touch anything.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::vector<Collider*> solids;   // in the order of the compound's children
    std::vector<Collider*> triggers; // each with its own sensor object
    // The body's frame (its centre of mass and principal axes) within its entity's frame.
    btTransform entityToBody = btTransform::getIdentity();
    // MovePosition and MoveRotation, carried out at the next step; a later call replaces.
    std::optional<glm::vec3> movePosition;
    std::optional<glm::quat> moveRotation;
    // Linear velocity at the start of the step, for the relative velocity of its contacts.
    glm::vec3 velocityBeforeStep{0.0f};
    std::uint64_t syncStamp = 0;
    std::uint32_t slot = 0;
    // Its number in the pair rules kept on the objects, while it is in a world (0 when not).
    int ruleId = 0;
    // The body moved in this step (simulated while awake, or a kinematic body that was moved).
    bool moved = false;
    // A kinematic body sent somewhere by MovePosition or MoveRotation: its transform follows.
    bool movedByRequest = false;
    bool needsRebuild = false;
    // In the world's list of bodies the step visits (awake, moved or stirred since it last
    // rested); a resting body is visited only when something moves it or game code stirs it.
    bool awake = false;
    // Resting and dynamic: in the list of sleepers that the simulation itself may wake.
    bool restingDynamic = false;
    std::uint32_t visitMark = 0;
};

// What an object stands for: the low bits of its user index.
[[nodiscard]] inline Role RoleOf(const btCollisionObject& object) {
    return static_cast<Role>(object.getUserIndex() & 0x7);
}

// What the pair rules need to know about one collision object.
struct ObjectInfo {
    RigidBody* body = nullptr;
    // A body or a character: something that moves and may set off triggers.
    bool moves = false;
    // A non-kinematic body: what solid contacts need on at least one side.
    bool dynamic = false;
    bool trigger = false;
    bool detectCollisions = true;
    // A body without solid colliders: its placeholder shape touches nothing.
    bool placeholder = false;
    // The layers of its colliders, one bit each.
    std::uint32_t layers = 0;
};

class BulletWorld {
public:
    explicit BulletWorld(const PhysicsSettings& settings);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    /* MEMBERSHIP — from the components' OnEnable and OnDisable */
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // A collider's size, centre or trigger flag changed: rebuild what it is part of.
    void ColliderChanged(Collider& collider);
    // A body's kinematic flag, mass or parts changed: rebuild its shape and mass properties and
    // place it where its entity is.
    void RebuildBody(RigidBody& body);
    // Puts a body (and its sensors) at this entity pose now, velocity kept.
    void TeleportBody(RigidBody& body, const Pose& entityPose);
    // The nearest enabled body on the collider's entity or above it, or null.
    [[nodiscard]] static RigidBody* FindOwner(const Collider& collider);
    // Bullet keeps an object's pairs until it is added again: after any change to what the pair
    // rules say about it (kinematic, collision detection, layer).
    void RefreshPairs(btCollisionObject& object);
    void RefreshBodyPairs(RigidBody& body);
    // Wakes every body whose bounds meet these (after something they may rest on moved or left).
    void WakeBodiesIn(const btVector3& min, const btVector3& max);
    // Objects joined or left Bullet, or had their pairs made again: the next step gathers every
    // contact afresh instead of keeping the pairs that stood.
    void PairsRebuilt() { pairsRebuilt_ = true; }
    // Something may have changed the body's state (game code, a wake, a rebuild): the next step
    // visits it again.
    void Disturb(RigidBody& body);
    // The same for the body an object stands for or rides on, if any.
    void DisturbOwnerOf(const btCollisionObject& object);

    /* STEP */
    void Step(float seconds);
    // Later steps add their phases' times to `profile` (null stops it). Not owned.
    void SetProfile(StepProfile* profile) { profile_ = profile; }

    /* QUERIES */
    [[nodiscard]] std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                    LayerMask mask, QueryTriggers triggers) const;
    [[nodiscard]] int OverlapSphere(glm::vec3 center, float radius, std::span<Ref<Collider>> results,
                                    LayerMask mask, QueryTriggers triggers) const;

    /* RULES */
    [[nodiscard]] bool LayersCollide(int a, int b) const { return (layerMasks_[a] >> b) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    [[nodiscard]] std::uint32_t LayerCollisionMask(int layer) const { return layerMasks_[layer]; }
    // Worked out from the components: for queries, and to keep on the objects (StoreRules).
    [[nodiscard]] static ObjectInfo Info(const btCollisionObject& object);
    // Whether two objects may touch at all (broadphase, narrowphase and reported contacts). Asks
    // only the rules kept on the objects themselves.
    [[nodiscard]] bool MayTouch(const btCollisionObject& a, const btCollisionObject& b) const;
    // The collider behind one object; `childIndex` picks a compound body's part.
    [[nodiscard]] static Collider* ColliderOf(const btCollisionObject& object, int childIndex);

    /* SETTINGS */
    [[nodiscard]] glm::vec3 Gravity() const { return settings_.gravity; }
    void SetGravity(glm::vec3 gravity);
    [[nodiscard]] btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }
    [[nodiscard]] const btDiscreteDynamicsWorld& Dynamics() const { return *dynamics_; }
    [[nodiscard]] const PhysicsSettings& Settings() const { return settings_; }
    [[nodiscard]] ContactTracker& Contacts() { return contacts_; }

private:
    class RuleDispatcher;
    class PairFilter;
    class StampingBroadphase;

    /* OWNERSHIP OF COLLIDERS */
    // Moves the collider to wherever it belongs now (a body, or static) if that changed.
    void Rehome(Collider& collider);
    void Attach(Collider& collider, RigidBody* owner);
    void Detach(Collider& collider);
    void BuildShape(Collider& collider);
    void PlaceSensor(Collider& collider, const btTransform& entityPose);

    /* RULES KEPT ON THE OBJECTS */
    // Writes what the pair rules say about the object into it: after any change to its role,
    // body, kinematic or detection flags, solid parts or layers.
    void StoreRules(btCollisionObject& object) const;
    [[nodiscard]] bool KeptRulesAllow(const btCollisionObject& a, const btCollisionObject& b) const;
    // The same answer worked out from the components, which the kept rules must always match.
    [[nodiscard]] bool RulesAllow(const ObjectInfo& x, const ObjectInfo& y) const;

    /* BODIES */
    void AddToDynamics(RigidBody& body);
    static void Wake(btCollisionObject& object);
    // After a step: kinematic bodies left alone go to sleep; sensors sleep and wake with their body.
    void SettleActivation(RigidBody& body);
    [[nodiscard]] btTransform EntityPoseOf(const RigidBody& body) const;

    /* STEP PHASES */
    void SyncFromTransforms();
    // Lists the members below the transforms that moved since the last step (bodies, and the
    // colliders that do not sit on their body's entity) for this step's visit.
    void ListMovedMembers();
    void ListBody(RigidBody& body);
    enum class MemberKind : std::uint8_t { None, Collider, Body };
    [[nodiscard]] MemberKind KindOf(const Component& component);
    // After the simulation: resting dynamic bodies it woke join the visit.
    void ListWokenBodies();
    // After the step's contacts: bodies that sleep, unmoved and unasked, leave the visits.
    void LetRestingBodiesGo();
    [[nodiscard]] bool Resting(const RigidBody& body) const;
    // `checkLayer`: some entity's layer was set since the last sync, so this one's may differ.
    void SyncCollider(Collider& collider, bool checkLayer);
    void SyncBody(RigidBody& body);
    void WritePosesBack();
    void GatherContacts();
    // Whether Bullet left the object alone in the step under way (ContactTracker::StandingTest).
    static bool StoodStill(const void* world, ContactTracker::Source object);
    [[nodiscard]] glm::vec3 RelativeVelocity(const btCollisionObject& a, const btCollisionObject& b) const;

    static bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);
    [[nodiscard]] static int LayerOf(const Collider& collider);

    PhysicsSettings settings_;
    std::array<std::uint32_t, 32> layerMasks_;

    // Bullet's pieces, in the order they must be built (and destroyed in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<RuleDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<PairFilter> pairFilter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    // Members in the order they joined; each remembers its slot (state_->slot).
    struct SlotKeeper {
        template <class Member> void operator()(Member* member, std::uint32_t slot) const {
            member->state_->slot = slot;
        }
    };
    RemovableList<RigidBody*, SlotKeeper> bodies_;
    RemovableList<Collider*, SlotKeeper> colliders_;

    ContactTracker contacts_;

    // Reserved scratch, so that a warmed-up step and the queries allocate nothing.
    struct WriteBack {
        int depth;
        std::uint32_t slot;
        RigidBody* body;
    };
    std::vector<WriteBack> writeBack_;
    std::vector<RigidBody*> rebuildQueue_;
    std::vector<Collider*> resizedMembers_;
    // The world the members live in (the first member's), whose watched moves the step takes.
    World* scene_ = nullptr;
    std::vector<Ref<Transform>> moves_;
    std::vector<const Transform*> moveStack_;
    // This step's visits, in slot order: colliders below a moved transform, and bodies awake,
    // moved or stirred.
    std::vector<Collider*> colliderVisits_;
    std::vector<RigidBody*> bodyVisits_;
    std::vector<RigidBody*> awake_;
    std::vector<RigidBody*> restingDynamic_;
    std::uint32_t visitMark_ = 0;
    // What each component type met in those visits is to physics.
    std::vector<std::pair<const TypeDescriptor*, MemberKind>> memberKinds_;
    mutable btAlignedObjectArray<const btDbvtNode*> treeStack_;
    StepProfile* profile_ = nullptr;
    // The number of the step under way or next, kept in each object whose bounds were placed for
    // it (user index 2): Bullet places those of every awake object before it looks for contacts,
    // we place those of what we move. An object without it stood still, and so did its contacts.
    // (Bullet's objects start with -1.)
    int stepStamp_ = 1;
    // The objects stamped with `stepStamp_` so far, each once: what moved in the step under way.
    // Only compared, never followed: one may have left Bullet since (which rebuilds the pairs).
    std::vector<ContactTracker::Source> placedObjects_;
    // Numbers for bodies in the pair rules: the next never used, and those given back.
    int nextRuleId_ = 1;
    std::vector<int> freeRuleIds_;
    bool pairsRebuilt_ = true;
    // Entity::LayerChanges() when the colliders' layers were last compared with their entities'.
    std::uint64_t layerChangesSeen_ = 0;
};

} // namespace sky::platform::bullet
