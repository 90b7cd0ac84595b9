// The bone correction: composed on the local rotation, which turns the world rotation by the same
// offset about the bone's own axes (world x offset) without the round-off of the parent chain.
#include "targets/FixAnimRot.h"

#include "platform/core/Log.h"
#include "platform/core/Maths.h"

namespace sky::targets {

void FixAnimRot::Start() {
    if (!Bone) {
        platform::Log::Error("No Bone Found");
    }
}

void FixAnimRot::LateUpdate() {
    platform::Transform* bone = Bone.Get();
    if (IsPlayerDead || bone == nullptr || Offset == glm::vec3(0.0f)) {
        return;
    }
    glm::quat animated = bone->GetLocalRotation();
    if (correctedBone_ == bone && animated == correctedPose_) {
        animated = animatedPose_;
    }
    bone->SetLocalRotation(animated * platform::QuatFromEuler(Offset));
    correctedBone_ = bone;
    animatedPose_ = animated;
    correctedPose_ = bone->GetLocalRotation();
}

void FixAnimRot::Describe(platform::TypeInfo<FixAnimRot>& t) {
    t.Field("Bone", &FixAnimRot::Bone);
    t.Field("Offset", &FixAnimRot::Offset);
    t.Field("IsPlayerDead", &FixAnimRot::IsPlayerDead);
    t.Operation("PlayerIsDead", &FixAnimRot::PlayerIsDead);
}

} // namespace sky::targets
