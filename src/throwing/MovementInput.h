// MovementInput: walks a character with a character controller by the "Horizontal" and
// "Vertical" axes, relative to the camera's view flattened onto the ground, turning it towards
// the way it goes. Full input on one axis walks 3 units per second; no gravity. Depends on Input,
// Camera, CharacterController and Maths.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"

namespace sky::throwing {

class MovementInput final : public platform::Component {
public:
    /* SETTINGS */
    // The character moves only while InputX^2 + InputZ^2 is above this. Usually 0.1.
    float allowPlayerRotation = 0.1f;
    // When set the character neither turns nor moves. Usually false.
    bool blockRotationPlayer = false;
    // Share of the remaining turn made each frame. Usually 0.1.
    float desiredRotationSpeed = 0.1f;

    /* STATE */
    // This frame's "Horizontal" and "Vertical" values.
    float InputX = 0.0f;
    float InputZ = 0.0f;
    // InputX^2 + InputZ^2.
    float Speed = 0.0f;
    // This frame's way of travel, not normalised (a diagonal walks about 1.41 times as fast).
    glm::vec3 desiredMoveDirection{0.0f};
    // The view that gives forward and right: the main camera at start-up.
    platform::Ref<platform::Camera> cam;
    platform::Ref<platform::CharacterController> controller;

    // Units per second of full input on one axis. 3.
    static constexpr float WALK_SPEED = 3.0f;

    /* OPERATIONS */
    // One frame's walk for these axis values (what Update does with the input's axes).
    void Steer(float horizontal, float vertical);
    // Turns `t` by the same share towards the camera's own (unflattened) forward.
    void RotateToCamera(platform::Transform& t);

    /* LIFECYCLE */
    void Start() override;
    void Update() override;

    static void Describe(platform::TypeInfo<MovementInput>& t);
};

} // namespace sky::throwing
