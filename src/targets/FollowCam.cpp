// Follows in the fixed step, where the target's position is the simulation's own, so the camera
// does not judder against a body that moves in steps of 0.02 s.
#include "targets/FollowCam.h"

#include "platform/core/Maths.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace sky::targets {

namespace {

// Euler angles read in [0, 360); above this a pitch is a negative one (300 is -60).
constexpr float HALF_TURN_DEGREES = 180.0f;

} // namespace

void FollowCam::Start() {
    startPos = GetTransform().GetPosition();
    if (useCamPosDirect) {
        offset = startPos;
    }
}

void FollowCam::FixedUpdate() {
    const platform::RigidBody* body = target.Get();
    if (resetingCamPos || body == nullptr) {
        return;
    }
    platform::Transform& camera = GetTransform();
    desiredPosition = body->GetPosition() + offset;
    const float share = glm::clamp(smoothSpeed * GetWorld().GetTime().FixedDeltaTime(), 0.0f, 1.0f);
    const glm::vec3 current = camera.GetPosition();
    smoothedPosition = current + (desiredPosition - current) * share;
    camera.SetPosition(smoothedPosition);

    if (!followRotation) {
        return;
    }
    camera.SetRotation(platform::LookRotation(body->GetTransform().GetPosition() - smoothedPosition));
    if (clampRotation) {
        const glm::vec3 euler = camera.GetLocalEulerAngles();
        float pitch = euler.x > HALF_TURN_DEGREES ? euler.x - 360.0f : euler.x;
        pitch = glm::clamp(pitch, minXRot, maxXRot);
        camera.SetLocalEulerAngles({pitch, euler.y, euler.z});
    }
}

void FollowCam::Describe(platform::TypeInfo<FollowCam>& t) {
    t.Field("target", &FollowCam::target);
    t.Field("smoothSpeed", &FollowCam::smoothSpeed);
    t.Field("offset", &FollowCam::offset);
    t.Field("useCamPosDirect", &FollowCam::useCamPosDirect);
    t.Field("followRotation", &FollowCam::followRotation);
    t.Field("clampRotation", &FollowCam::clampRotation);
    t.Field("minXRot", &FollowCam::minXRot);
    t.Field("maxXRot", &FollowCam::maxXRot);
    t.Field("resetingCamPos", &FollowCam::resetingCamPos);
    t.Operation("StopFollow", &FollowCam::StopFollow);
    t.Operation("StartFollow", &FollowCam::StartFollow);
}

} // namespace sky::targets
