#include "throwing/WeaponScript.h"

#include <algorithm>

#include "flow/GameEvents.h"
#include "flow/GameTags.h"
#include "platform/core/Maths.h"
#include "platform/core/World.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "throwing/ThrowController.h"

namespace sky::throwing {

using namespace platform;
namespace Events = flow::GameEvents;

void WeaponScript::Start() {
    minVelocityStart = minVelocity;
    thisTrans = &GetTransform();
    localRgb = GetComponent<RigidBody>();
    if (Transform* shown = model.Get()) {
        origLocPos = shown->GetLocalPosition();
        origLocRot = shown->GetLocalEulerAngles();
    }
}

void WeaponScript::Update() {
    if (stopIt) {
        return;
    }
    Transform& self = GetTransform();
    if (activated && glm::length(lastFrameVelocity) > 0.0f) {
        self.SetRotation(LookRotation(lastFrameVelocity, VectorUp));
    } else if (self.GetParent() != nullptr) {
        // In the hand: held at the hand's origin whatever the animation did to it.
        self.SetLocalPosition(glm::vec3(0.0f));
    }
    if (Entity* shownTrail = trail.Get()) {
        shownTrail->SetActive(activated);
    }
    // NOTE: only the simulation's velocity counts. A kinematic weapon (in the hand, pulled or
    // stuck) is carried by game code, and the speed of the arm swinging it is not a flight.
    const RigidBody* body = localRgb.Get();
    lastFrameVelocity = body != nullptr && !body->IsKinematic() ? body->GetVelocity() : glm::vec3(0.0f);
}

void WeaponScript::SetForce(glm::vec3 _dir, float _angle) {
    if (_angle == 0.0f) {
        _angle = firingAngle;
    }
    if (RigidBody* body = localRgb.Get()) {
        body->SetKinematic(false);
        body->SetUseGravity(true);
        // NOTE: a weapon launched from the hand has no sampled velocity, so its power is
        // minVelocity; one relaunched in flight keeps at least the speed it had.
        const float power = std::max(glm::length(lastFrameVelocity), minVelocity);
        // One force over one physics step: the arc follows from it, the mass and gravity.
        body->AddRelativeForce({_dir.x * power, _angle * power, _dir.z * power}, ForceMode::Force);
    }
    minVelocity = minVelocityStart;
}

void WeaponScript::ResetModel() {
    if (Transform* shown = model.Get()) {
        shown->GetEntity().SetActive(true);
        shown->SetLocalEulerAngles(origLocRot);
        shown->SetLocalPosition(origLocPos);
    }
}

void WeaponScript::PutAway() {
    activated = false;
    stopIt = true;
    if (Transform* shown = model.Get()) {
        shown->GetEntity().SetActive(false);
    }
    if (Entity* shownTrail = trail.Get()) {
        shownTrail->SetActive(false);
    }
}

void WeaponScript::InitializeFeedbacks() {
    InitializeIfSet(HitShieldFeedBack, GetEntity());
}

void WeaponScript::OnCollisionEnter(const Collision& collision) {
    const ThrowController* owner = throwCtrl.Get();
    if (owner != nullptr && owner->IsPlayer()) {
        PlayIfSet(HitShieldFeedBack);
        PlayIfSet(owner->StickFB, GetTransform().GetPosition());
    }
    stopIt = true;
    activated = false;
    stuckAtFixedTime_ = GetWorld().GetTime().FixedTime();
    if (RigidBody* body = localRgb.Get()) {
        body->SetUseGravity(false);
        body->SetKinematic(true);
    }
    // Stuck in a moving obstacle, the weapon rides along with it.
    if (collision.GetEntity().CompareTag(flow::GameTags::Obstacle)) {
        GetTransform().SetParent(&collision.GetTransform(), true);
    }
    RaiseGameEvent(GetWorld().Events(), Events::CHECKPOS);
}

const Entity* WeaponScript::ThrowerEntity() const {
    const ThrowController* thrower = throwCtrl.Get();
    return thrower != nullptr ? &thrower->GetEntity() : nullptr;
}

bool WeaponScript::InFlight() const {
    if (stopIt) {
        return stuckAtFixedTime_ == GetWorld().GetTime().FixedTime();
    }
    return activated;
}

void WeaponScript::Describe(TypeInfo<WeaponScript>& t) {
    t.Field("trail", &WeaponScript::trail);
    t.Field("model", &WeaponScript::model);
    t.Field("minVelocity", &WeaponScript::minVelocity);
    t.Field("maxVelocity", &WeaponScript::maxVelocity);
    t.Field("firingAngle", &WeaponScript::firingAngle);
    t.Field("HitShieldFeedBack", &WeaponScript::HitShieldFeedBack);
    t.Operation("ResetModel", &WeaponScript::ResetModel);
    t.Operation("InitializeFeedbacks", &WeaponScript::InitializeFeedbacks);
}

} // namespace sky::throwing
