// FollowCam: a camera that trails a physical body once per physics step at a fixed offset,
// closing a share of the gap each step, and can look at the body with its pitch held inside
// limits. One in a scene, reached as FollowCam::Instance(). Depends on RigidBody and Maths.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/physics/RigidBody.h"

namespace sky::targets {

class FollowCam final : public platform::SingleInstance<FollowCam> {
public:
    /* SETTINGS */
    // The body followed; without it the camera stays put.
    platform::Ref<platform::RigidBody> target;
    // Catch-up rate per second: times the step length it is the share of the gap closed in one
    // step (0.125 x 0.02 s = 0.25 %). Usually 0.125.
    float smoothSpeed = 0.125f;
    // Camera position relative to the target, world axes and units.
    glm::vec3 offset{0.0f};
    // At start-up, take the camera's own starting world position as the offset. Usually false.
    bool useCamPosDirect = false;
    // Look at the target each step. Usually false.
    bool followRotation = false;
    // With followRotation, hold the pitch between minXRot and maxXRot. Usually false.
    bool clampRotation = false;
    // Pitch limits, degrees (positive looks down). Usually -45 and 45.
    float minXRot = -45.0f;
    float maxXRot = 45.0f;
    // While set the camera neither moves nor turns.
    bool resetingCamPos = false;

    /* STATE */
    glm::vec3 desiredPosition{0.0f};
    glm::vec3 smoothedPosition{0.0f};
    // World position at start-up.
    glm::vec3 startPos{0.0f};

    /* OPERATIONS */
    void StopFollow() { resetingCamPos = true; }
    void StartFollow() { resetingCamPos = false; }

    /* LIFECYCLE */
    void Start() override;
    void FixedUpdate() override;

    static void Describe(platform::TypeInfo<FollowCam>& t);
};

} // namespace sky::targets
