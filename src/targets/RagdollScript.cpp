// How an enemy takes a hit: the state changes between animated, hit and dead, the push on the
// struck part, the removal after death and the reset routine.
#include "targets/RagdollScript.h"

#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/ForceMode.h"

namespace sky::targets {

namespace Log = platform::Log;
using platform::Animator;
using platform::LogTag;
using platform::RigidBody;
using platform::Routine;
using platform::Transform;

/* OPERATIONS */

void RagdollScript::ShootMe(Transform& point) {
    EnsureSetUp();
    if (inert_) {
        return;
    }
    RigidBody* struck = BodyOf(point);
    if (struck == nullptr && !reportedBodilessPart_) {
        reportedBodilessPart_ = true;
        Log::Error(LogTag{"RAGDOLL", GetName()}, "the struck part [", point.GetEntity().GetName(),
                   "] has no rigid body; hits on it push nothing");
    }
    if (IsRagDoll) {
        pointRgb = struck;
        Ragdoll(true, struck);
        return;
    }
    SetBodiesKinematic(false);
    Push(struck);
}

void RagdollScript::Ragdoll(bool state, RigidBody* point) {
    if (!IsRagDoll || inert_) {
        return;
    }
    SetBodiesKinematic(!state);
    if (!state) {
        if (Animator* animator = anim.Get()) {
            animator->SetEnabled(true);
        }
        return;
    }
    // NOTE: a dead enemy is only pushed: its lives and its removal time stay as the killing hit
    // left them.
    if (GotAimed) {
        Push(point);
        return;
    }
    --Lives;
    Push(point);
    if (Lives > 0) {
        // The bodies stay physical and the animator on: the enemy reels, still alive.
        if (Animator* animator = anim.Get()) {
            animator->SetTrigger(HitTrigger);
        }
        return;
    }
    Die();
}

void RagdollScript::OnPlayerDied(bool obj) {
    if (obj) {
        StartRoutine(ResetAfterWait());
    }
}

/* LIFECYCLE */

void RagdollScript::Start() {
    EnsureSetUp();
}

void RagdollScript::Describe(platform::TypeInfo<RagdollScript>& t) {
    t.Field("Lives", &RagdollScript::Lives);
    t.Field("IsRagDoll", &RagdollScript::IsRagDoll);
    t.Field("parentRagdoll", &RagdollScript::parentRagdoll);
    t.Field("force", &RagdollScript::force);
    t.Field("waitReset", &RagdollScript::waitReset);
    t.Operation("OnPlayerDied", &RagdollScript::OnPlayerDied);
}

/* PRIVATE */

void RagdollScript::EnsureSetUp() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    const Transform* root = parentRagdoll.Get();
    if (root == nullptr) {
        Log::Error("Please set the parentRagdoll parameter");
        inert_ = true;
        return;
    }
    anim = GetComponent<Animator>();
    const std::vector<RigidBody*> bodies = root->GetEntity().GetComponentsInChildren<RigidBody>();
    rbs.assign(bodies.begin(), bodies.end());
    myParent = GetTransform().GetParent();
    if (IsRagDoll) {
        Ragdoll(false);
    }
}

RigidBody* RagdollScript::BodyOf(Transform& point) const {
    const Transform* root = parentRagdoll.Get();
    for (Transform* part = &point; part != nullptr; part = part->GetParent()) {
        if (RigidBody* body = part->GetEntity().GetComponent<RigidBody>()) {
            return body;
        }
        if (part == root) {
            break;
        }
    }
    return nullptr;
}

void RagdollScript::SetBodiesKinematic(bool kinematic) {
    for (const platform::Ref<RigidBody>& body : rbs) {
        if (RigidBody* live = body.Get()) {
            live->SetKinematic(kinematic);
        }
    }
}

void RagdollScript::Push(RigidBody* part) {
    if (part == nullptr) {
        return;
    }
    const Transform* from = shooter.Get();
    if (from == nullptr) {
        if (!reportedNoShooter_) {
            reportedNoShooter_ = true;
            Log::Warning(LogTag{"RAGDOLL", GetName()},
                         "hit with no shooter set; the struck part is not pushed");
        }
        return;
    }
    part->AddForce(from->Forward() * force, platform::ForceMode::Impulse);
}

void RagdollScript::Die() {
    if (Animator* animator = anim.Get()) {
        animator->SetEnabled(false);
    }
    GotAimed = true;
    // Off the section, where it lies: the section moving on no longer carries the body along.
    GetTransform().SetParent(nullptr, true);
    GetWorld().Destroy(GetEntity(), DeadRemovalDelay);
}

Routine RagdollScript::ResetAfterWait() {
    co_await platform::Seconds(waitReset);
    if (!myParent) {
        co_return;
    }
    Ragdoll(false);
    GotAimed = false;
    // NOTE: always one life, whatever the enemy started with.
    Lives = 1;
}

} // namespace sky::targets
