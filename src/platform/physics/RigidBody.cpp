// The settings and motion of a body, handed to its Bullet body (BulletWorld.h).
#include "platform/physics/RigidBody.h"

#include <cassert>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace sky::platform {

using bullet::ToBullet;
using bullet::ToGlm;

namespace {

// Bullet fades velocity by (1 - damping)^seconds each step; e^-drag per second is that with
// damping = 1 - e^-drag, whatever the step length.
btScalar DampingFor(float drag) {
    // Drag 0 gives damping 0, no loss; drag 1 gives about 0.632, which leaves about 0.368 of the
    // speed after one second.
    return 1.0f - std::exp(-drag);
}

} // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() = default;

// Both parts are needed: state_ may be there while its world pointer is null. ApplyDamping,
// ApplyConstraints and ApplyContinuousDetection ask for state_ alone, because they touch only the
// Bullet body and not the world.
bool RigidBody::InPhysics() const {
    return state_ && state_->world;
}

// Reports a coming change to the world. The setters and motion calls run it first, ahead of their
// own checks, so it is also sent for a value that is then refused or equal to the old one.
void RigidBody::Stir() {
    if (InPhysics()) {
        state_->world->Disturb(*this);
    }
}

/* SETTINGS */

void RigidBody::SetMass(float mass) {
    Stir();
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, while a plain
    // mass <= 0 would let it through. Infinity falls to the second test.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("PHYSICS: [" + GetName() + "] mass must be above 0, not " + std::to_string(mass) +
                   "; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = mass;
    // Outside physics the new mass is only stored; inside, the Bullet body has to be rebuilt to
    // take it.
    if (InPhysics()) {
        state_->world->RebuildBody(*this);
    }
}

void RigidBody::SetDrag(float drag) {
    Stir();
    // Zero is allowed here, unlike for mass, and means no damping at all.
    if (!(drag >= 0.0f) || !std::isfinite(drag)) {
        Log::Error("PHYSICS: [" + GetName() + "] drag must be 0 or more, not " + std::to_string(drag));
        return;
    }
    drag_ = drag;
    ApplyDamping();
}

void RigidBody::SetAngularDrag(float angularDrag) {
    Stir();
    if (!(angularDrag >= 0.0f) || !std::isfinite(angularDrag)) {
        Log::Error("PHYSICS: [" + GetName() + "] angular drag must be 0 or more, not " +
                   std::to_string(angularDrag));
        return;
    }
    angularDrag_ = angularDrag;
    ApplyDamping();
}

void RigidBody::SetUseGravity(bool useGravity) {
    Stir();
    useGravity_ = useGravity;
    ApplyGravity();
    // Bullet does not move a sleeping body, so one at rest in the air would not start to fall when
    // gravity is switched on. Kinematic bodies are not pulled and need no waking.
    if (InPhysics() && !isKinematic_) {
        state_->body->activate(true);
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    Stir();
    // Leaves before the code below, which would otherwise stop a moving body although its mode
    // stays the same.
    if (isKinematic_ == kinematic) {
        return;
    }
    isKinematic_ = kinematic;
    if (!InPhysics()) {
        return;
    }
    // Bullet sorts bodies into static, kinematic and dynamic when they are added: out, change,
    // and back in (RebuildBody adds it again with the new mass).
    btRigidBody& body = *state_->body;
    if (body.isInWorld()) {
        state_->world->Dynamics().removeRigidBody(&body);
    }
    // Motion and gathered forces from the old mode must not carry over: a body made dynamic again
    // starts from rest.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    if (kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // The forced call sets the state even where Bullet's setActivationState would refuse, as it
    // does for a body marked never to sleep. Zeroing the timer restarts the countdown to sleep.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
    state_->movedByRequest = false;
    // Comes last, since it adds the body again and Bullet sorts it by the flags set above.
    state_->world->RebuildBody(*this);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    Stir();
    constraints_ = constraints;
    ApplyConstraints();
}

void RigidBody::SetDetectCollisions(bool detect) {
    Stir();
    if (detectCollisions_ == detect) {
        return;
    }
    detectCollisions_ = detect;
    if (InPhysics()) {
        // Reached only on a real change, so repeating the same value does not refresh the pairs
        // again.
        state_->world->RefreshBodyPairs(*this);
    }
}

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    Stir();
    collisionDetectionMode_ = mode;
    ApplyContinuousDetection();
}

void RigidBody::ApplyDamping() {
    if (state_) {
        state_->body->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
    }
}

void RigidBody::ApplyGravity() {
    if (!InPhysics()) {
        return;
    }
    // Each body keeps its own gravity, so the world never overwrites a body that has it off.
    btRigidBody& body = *state_->body;
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool pulled = useGravity_ && !isKinematic_;
    // The body gets a copy of the world's gravity as it is now. With the flag above set, Bullet's
    // own world gravity no longer reaches it, so a change there needs another setGravity on each
    // body.
    body.setGravity(pulled ? ToBullet(state_->world->Gravity()) : btVector3(0, 0, 0));
}

void RigidBody::ApplyConstraints() {
    if (!state_) {
        return;
    }
    // A factor of 1 leaves an axis free and 0 freezes it: FreezePositionY alone gives the linear
    // factor (1, 0, 1).
    auto free = [this](RigidBodyConstraints axis) { return HasAny(constraints_, axis) ? 0.0f : 1.0f; };
    const btVector3 linear(free(RigidBodyConstraints::FreezePositionX),
                           free(RigidBodyConstraints::FreezePositionY),
                           free(RigidBodyConstraints::FreezePositionZ));
    const btVector3 angular(free(RigidBodyConstraints::FreezeRotationX),
                            free(RigidBodyConstraints::FreezeRotationY),
                            free(RigidBodyConstraints::FreezeRotationZ));
    btRigidBody& body = *state_->body;
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // The factors only scale later pushes, so speed already present on a newly frozen axis has to
    // be removed here: (2, -3, 0) with Y frozen becomes (2, 0, 0).
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
}

void RigidBody::ApplyContinuousDetection() {
    if (!state_) {
        return;
    }
    btRigidBody& body = *state_->body;
    // Bullet sweeps a sphere of this radius when a step moves the body further than the same
    // distance; only a body whose shape is one convex collider can be swept.
    btScalar radius = 0.0f;
    if (collisionDetectionMode_ != CollisionDetectionMode::Discrete && state_->solids.size() == 1) {
        radius = state_->solids.front()->state_->builtShape.SmallestHalfSize();
    }
    // With radius 0 Bullet does no sweep, which is how Discrete mode, a body without solids and a
    // body with several solids all switch it off.
    body.setCcdMotionThreshold(radius);
    body.setCcdSweptSphereRadius(radius);
}

/* MOTION */

glm::vec3 RigidBody::GetVelocity() const {
    return InPhysics() ? ToGlm(state_->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(glm::vec3 velocity) {
    Stir();
    // Misuse, loud where asserts are on; a release build ignores it and keeps the body sane.
    assert(IsFinite(velocity) && "a body's velocity must be finite");
    if (!InPhysics() || isKinematic_ || !IsFinite(velocity)) {
        return;
    }
    btRigidBody& body = *state_->body;
    // Setting a velocity bypasses Bullet's own scaling, so the factor is applied by hand to keep
    // frozen axes at zero.
    body.setLinearVelocity(ToBullet(velocity) * body.getLinearFactor());
    // A zero velocity does not wake the body, so stopping one that already sleeps leaves it
    // asleep.
    if (velocity != glm::vec3(0.0f)) {
        body.activate(true);
    }
}

glm::vec3 RigidBody::GetAngularVelocity() const {
    return InPhysics() ? ToGlm(state_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(glm::vec3 angularVelocity) {
    Stir();
    assert(IsFinite(angularVelocity) && "a body's angular velocity must be finite");
    if (!InPhysics() || isKinematic_ || !IsFinite(angularVelocity)) {
        return;
    }
    btRigidBody& body = *state_->body;
    body.setAngularVelocity(ToBullet(angularVelocity) * body.getAngularFactor());
    if (angularVelocity != glm::vec3(0.0f)) {
        body.activate(true);
    }
}

glm::vec3 RigidBody::GetPosition() const {
    if (!InPhysics()) {
        return GetTransform().GetPosition();
    }
    // The Bullet body sits at entity * entityToBody, so the inverse leads back to the entity. With
    // an unrotated offset of (0, 1, 0), a body at height 3 belongs to an entity at height 2.
    return ToGlm((state_->body->getWorldTransform() * state_->entityToBody.inverse()).getOrigin());
}

void RigidBody::SetPosition(glm::vec3 position) {
    Stir();
    assert(IsFinite(position) && "a body's position must be finite");
    if (!IsFinite(position)) {
        return;
    }
    if (!InPhysics()) {
        GetTransform().SetPosition(position);
        return;
    }
    // TeleportBody takes a whole pose, so the current rotation is read back and passed along
    // unchanged; SetRotation does the same with the position.
    state_->world->TeleportBody(*this, Pose{position, GetRotation()});
}

glm::quat RigidBody::GetRotation() const {
    if (!InPhysics()) {
        return GetTransform().GetRotation();
    }
    return bullet::ToPose(state_->body->getWorldTransform() * state_->entityToBody.inverse()).rotation;
}

void RigidBody::SetRotation(glm::quat rotation) {
    Stir();
    if (!InPhysics()) {
        GetTransform().SetRotation(rotation);
        return;
    }
    state_->world->TeleportBody(*this, Pose{GetPosition(), glm::normalize(rotation)});
}

glm::vec3 RigidBody::GetWorldCenterOfMass() const {
    return InPhysics() ? ToGlm(state_->body->getCenterOfMassPosition()) : GetTransform().GetPosition();
}

void RigidBody::MovePosition(glm::vec3 position) {
    Stir();
    assert(IsFinite(position) && "a body's position must be finite");
    if (InPhysics() && IsFinite(position)) {
        // Only notes a target, where SetPosition hands a pose to TeleportBody. A second call
        // before the target is used replaces the first, and outside physics the request is
        // dropped.
        state_->movePosition = position;
    }
}

void RigidBody::MoveRotation(glm::quat rotation) {
    Stir();
    if (InPhysics()) {
        // Kept apart from movePosition, so a turn can be asked for without a move. Normalized
        // because only a unit quaternion is a pure rotation.
        state_->moveRotation = glm::normalize(rotation);
    }
}

/* FORCES */

void RigidBody::AddForce(glm::vec3 force, ForceMode mode) {
    Stir();
    assert(IsFinite(force) && "a force must be finite");
    if (!InPhysics() || isKinematic_ || !IsFinite(force)) {
        return;
    }
    btRigidBody& body = *state_->body;
    switch (mode) {
    case ForceMode::Force:
        // Bullet adds up forces and applies them over the next step, then forgets them.
        body.applyCentralForce(ToBullet(force));
        break;
    case ForceMode::Acceleration:
        // Multiplying by the mass cancels Bullet's division by it: acceleration 5 on mass 2
        // becomes force 10, and 10 / 2 is 5 again.
        body.applyCentralForce(ToBullet(force * mass_));
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(ToBullet(force));
        break;
    case ForceMode::VelocityChange:
        ApplyVelocityChange(force);
        break;
    }
    // A sleeping body is not simulated, so the push would have no effect without this. Unlike in
    // SetVelocity, a zero vector wakes the body too.
    body.activate(true);
}

void RigidBody::AddRelativeForce(glm::vec3 force, ForceMode mode) {
    // Turns the vector by the entity's rotation, not by that of the Bullet body, whose axes may
    // differ through entityToBody.
    AddForce(GetRotation() * force, mode);
}

void RigidBody::AddExplosionForce(float strength, glm::vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Stir();
    if (!InPhysics() || isKinematic_) {
        return;
    }
    const glm::vec3 target = GetWorldCenterOfMass();
    float falloff = 1.0f;
    // A radius of 0 or less means no limit: every distance gets the full strength.
    if (radius > 0.0f) {
        const float distance = glm::length(target - center);
        if (distance >= radius) {
            return;
        }
        // Falls off in a straight line to 0 at the edge: radius 10 and distance 4 leave 0.6, so
        // strength 50 pushes with 30. The distance is measured from the real centre, not the
        // lowered one.
        falloff = 1.0f - distance / radius;
    }
    // Lowering the centre tilts the push upwards without changing its strength. For a target at
    // (4, 0, 0), a centre at the origin and a modifier of 3, away is (4, 3, 0) and the direction
    // (0.8, 0.6, 0).
    const glm::vec3 away = target - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    // A body right at the (lowered) centre is thrown straight up.
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (strength * falloff), mode);
}

// The caller must have made sure that state_ exists, as AddForce does through InPhysics. Mass
// plays no part, and frozen axes gain nothing.
void RigidBody::ApplyVelocityChange(glm::vec3 change) {
    Stir();
    btRigidBody& body = *state_->body;
    body.setLinearVelocity(body.getLinearVelocity() + ToBullet(change) * body.getLinearFactor());
}

/* SLEEP */

bool RigidBody::IsSleeping() const {
    return InPhysics() && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    Stir();
    if (!InPhysics() || isKinematic_) {
        return;
    }
    btRigidBody& body = *state_->body;
    // Cleared first, so that the body does not take up its old motion when something wakes it.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    Stir();
    if (InPhysics()) {
        state_->body->activate(true);
        // Trigger colliders have Bullet objects of their own, which waking the body does not
        // reach.
        for (Collider* trigger : state_->triggers) {
            trigger->state_->object->activate(true);
        }
    }
}

/* LIFECYCLE */

void RigidBody::OnEnable() {
    // Values from a scene file arrive without the setters' checks.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) {
        Log::Error("PHYSICS: [" + GetName() + "] mass must be above 0, not " + std::to_string(mass_) +
                   "; using 1");
        mass_ = 1.0f;
    }
    if (!(drag_ >= 0.0f) || !(angularDrag_ >= 0.0f)) {
        Log::Error("PHYSICS: [" + GetName() + "] drag must be 0 or more; using 0");
        // Only the value that failed is replaced: drag -1 with angular drag 0.05 becomes 0 and
        // 0.05. NaN fails the comparison as well and becomes 0.
        drag_ = drag_ >= 0.0f ? drag_ : 0.0f;
        angularDrag_ = angularDrag_ >= 0.0f ? angularDrag_ : 0.0f;
    }
    // Comes after the corrections above, so the body is added with the repaired values. Physics()
    // makes the world's simulation if this is its first user.
    Physics(GetWorld()).Bullet().AddBody(*this);
}

void RigidBody::OnDisable() {
    // A body that is already out of physics is left alone, so there is no second removal.
    if (InPhysics()) {
        state_->world->RemoveBody(*this);
    }
}

// Fields are bound straight to the members, so a loaded value passes no setter, which is why
// OnEnable checks mass and drag. Operations do run the setters, with their effects on a live body.
void RigidBody::Describe(TypeInfo<RigidBody>& t) {
    t.Field("mass", &RigidBody::mass_);
    t.Field("drag", &RigidBody::drag_);
    t.Field("angularDrag", &RigidBody::angularDrag_);
    t.Field("useGravity", &RigidBody::useGravity_);
    t.Field("isKinematic", &RigidBody::isKinematic_);
    t.Field("constraints", &RigidBody::constraints_);
    t.Field("detectCollisions", &RigidBody::detectCollisions_);
    t.Field("collisionDetectionMode", &RigidBody::collisionDetectionMode_);
    t.Operation("WakeUp", &RigidBody::WakeUp);
    t.Operation("Sleep", &RigidBody::Sleep);
    t.Operation("SetKinematic", &RigidBody::SetKinematic);
    t.Operation("SetUseGravity", &RigidBody::SetUseGravity);
    t.Operation("SetDetectCollisions", &RigidBody::SetDetectCollisions);
}

} // namespace sky::platform
