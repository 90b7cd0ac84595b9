// RagdollScript: an enemy that stands on its section as an animated character and takes the
// weapon's hits on its body parts: each hit costs a life and plays "Hit", the last one turns it
// into a ragdoll knocked along the weapon's flight and removed 3 s later. Depends on physics
// (RigidBody), the animator and routines; the weapon's hit detection calls ShootMe.
#pragma once

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody.h"

namespace sky::targets {

// States of an enemy with IsRagDoll set (bodies / animator):
//   animated  kinematic / enabled          at start-up and after the reset routine
//   hit       physical  / enabled, "Hit"   a hit that leaves Lives above 0
//   dead      physical  / disabled         a hit that takes the last life; removed 3 s later
// Without IsRagDoll there are no states: every hit makes the bodies physical and pushes one.
class RagdollScript final : public platform::Component {
public:
    // The animator trigger every enemy controller declares; played on a hit that leaves lives.
    static constexpr int HitTrigger = platform::Animator::StringToHash("Hit");
    // Seconds between the last life lost and the enemy's removal.
    static constexpr float DeadRemovalDelay = 3.0f;

    /* SETTINGS */
    // Hits it can still take before it becomes a ragdoll for good. Usually 1.
    int Lives = 1;
    // True: lives, "Hit" and death as above. False: a hit only makes the bodies physical and
    // pushes the struck one. Usually true on enemies.
    bool IsRagDoll = false;
    // Root of the body parts (required): its subtree's rigid bodies are the ragdoll.
    platform::Ref<platform::Transform> parentRagdoll;
    // Impulse given to the struck part, newton-seconds along the shooter's forward axis. Usually 50.
    float force = 50.0f;
    // Seconds the reset routine waits before bringing the enemy back. Usually 3.
    float waitReset = 3.0f;

    /* STATE — run time, not part of the settings */
    // Lost its last life; later hits only push.
    bool GotAimed = false;
    // The weapon's transform, set by the weapon just before each ShootMe; its forward axis is
    // the push direction.
    platform::Ref<platform::Transform> shooter;
    // Every rigid body below parentRagdoll (the root included) on an active entity, at start-up.
    std::vector<platform::Ref<platform::RigidBody>> rbs;
    // The animator on the enemy's own entity, at start-up.
    platform::Ref<platform::Animator> anim;
    // The enemy's parent at start-up: its section.
    platform::Ref<platform::Transform> myParent;
    // The body part struck last.
    platform::Ref<platform::RigidBody> pointRgb;

    /* OPERATIONS */
    // A weapon struck the body part `point` (a transform of this enemy's ragdoll); `shooter`
    // is set. Ignored when start-up found no parentRagdoll.
    void ShootMe(platform::Transform& point);
    // True: becomes physical and takes a hit on `point` (may be null: no push). False: back to
    // animated (bodies kinematic, animator on; `point` ignored). Does nothing without IsRagDoll.
    void Ragdoll(bool state, platform::RigidBody* point = nullptr);
    // True starts the reset routine: waitReset seconds later the enemy is animated again with
    // one life, if its recorded parent still exists. False does nothing.
    void OnPlayerDied(bool obj);

    /* LIFECYCLE */
    void Start() override;

    static void Describe(platform::TypeInfo<RagdollScript>& t);

private:
    // Start-up, run by Start, or by a hit that arrives before Start: a second run would undo it.
    void EnsureSetUp();
    // The body a struck collider belongs to: its entity's own, else the nearest above it
    // inside the ragdoll; null when there is none.
    [[nodiscard]] platform::RigidBody* BodyOf(platform::Transform& point) const;
    // On every body of rbs that still exists.
    void SetBodiesKinematic(bool kinematic);
    // Impulse of `force` along the shooter's forward axis, at the part's centre of mass.
    void Push(platform::RigidBody* part);
    // The last life is gone: animator off, off the section, removed DeadRemovalDelay seconds on.
    void Die();
    platform::Routine ResetAfterWait();

    bool setUp_ = false;
    // Start-up found no parentRagdoll: the enemy ignores hits.
    bool inert_ = false;
    // Content mistakes are reported once per enemy, not once per hit.
    bool reportedNoShooter_ = false;
    bool reportedBodilessPart_ = false;
};

} // namespace sky::targets
