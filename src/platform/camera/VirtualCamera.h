// VirtualCamera: a place the main camera can be put, as an entity the game switches on and off
// and moves. Of the virtual cameras that are active and enabled, the one with the highest
// priority drives the main camera through the world's CameraRig; a follow camera also tracks
// the character named by the camera events. Depends on the rig and the tween library's eases.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace sky::platform {

class VirtualCamera : public Component {
public:
    // Which camera wins while several are live: the highest; ties go to the one switched on
    // most recently. Usually 10.
    int priority = 10;
    // Tracks the character of the camera events (CameraEvent) between StartFollowing and
    // StopFollowing; the others stay where the game puts them.
    bool follow = false;
    // While following: world units from the character's position to the camera, in world axes.
    glm::vec3 followOffset{0.0f};
    // While following: seconds to close about two thirds of the gap to the character; 0 keeps
    // the camera locked to it. Usually 0 to 0.3.
    float followDamping = 0.0f;
    // Vertical opening angle in degrees given to the main camera. Usually 60.
    float fieldOfView = 60.0f;
    // Optional: the camera turns to face it every frame (world up as up); unset, it keeps the
    // rotation of its transform.
    Ref<Transform> lookAt;
    // Seconds of game time the main camera takes to move over to this camera when it becomes
    // the winner; 0 cuts. Usually 0.5.
    float blendTime = 0.5f;
    // How that move is paced. Usually InOutSine (gentle at both ends).
    Ease blendEase = Ease::InOutSine;

    // Whether this camera is the one driving the main camera (or being blended to) since the
    // last render step.
    [[nodiscard]] bool IsLive() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<VirtualCamera>& t);
};

} // namespace sky::platform
