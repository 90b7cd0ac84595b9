// The camera's axes are flattened so that walking "forward" never digs into the ground or lifts
// off it, whatever the camera's pitch.
#include "throwing/MovementInput.h"

#include "platform/core/Maths.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace sky::throwing {

namespace {

// A flattened axis this short (units) has no direction: the camera looks straight down or up.
constexpr float MIN_AXIS_LENGTH = 1e-5f;

glm::vec3 Flattened(glm::vec3 axis) {
    axis.y = 0.0f;
    const float length = glm::length(axis);
    return length > MIN_AXIS_LENGTH ? axis / length : glm::vec3(0.0f);
}

} // namespace

void MovementInput::Start() {
    cam = platform::Camera::Main(GetWorld());
    controller = GetComponent<platform::CharacterController>();
}

void MovementInput::Update() {
    const platform::Input& input = GetWorld().GetInput();
    Steer(input.GetAxis("Horizontal"), input.GetAxis("Vertical"));
}

void MovementInput::Steer(float horizontal, float vertical) {
    InputX = horizontal;
    InputZ = vertical;
    Speed = InputX * InputX + InputZ * InputZ;
    if (Speed <= allowPlayerRotation) {
        return;
    }
    const platform::Camera* view = cam.Get();
    if (view == nullptr) {
        return;
    }
    const glm::vec3 forward = Flattened(view->GetTransform().Forward());
    const glm::vec3 right = Flattened(view->GetTransform().Right());
    desiredMoveDirection = forward * InputZ + right * InputX;
    if (blockRotationPlayer) {
        return;
    }
    // NOTE: with no way to go (only "Vertical" under a camera looking straight down) the
    // character keeps its facing instead of snapping to the world's forward.
    if (glm::dot(desiredMoveDirection, desiredMoveDirection) > MIN_AXIS_LENGTH * MIN_AXIS_LENGTH) {
        platform::Transform& own = GetTransform();
        own.SetRotation(platform::Slerp(own.GetRotation(), platform::LookRotation(desiredMoveDirection),
                                        desiredRotationSpeed));
    }
    if (platform::CharacterController* mover = controller.Get()) {
        (void)mover->Move(desiredMoveDirection * GetWorld().GetTime().DeltaTime() * WALK_SPEED);
    }
}

void MovementInput::RotateToCamera(platform::Transform& t) {
    const platform::Camera* view = cam.Get();
    if (view == nullptr) {
        return;
    }
    desiredMoveDirection = view->GetTransform().Forward();
    t.SetRotation(
        platform::Slerp(t.GetRotation(), platform::LookRotation(desiredMoveDirection), desiredRotationSpeed));
}

void MovementInput::Describe(platform::TypeInfo<MovementInput>& t) {
    t.Field("allowPlayerRotation", &MovementInput::allowPlayerRotation);
    t.Field("blockRotationPlayer", &MovementInput::blockRotationPlayer);
    t.Field("desiredRotationSpeed", &MovementInput::desiredRotationSpeed);
}

} // namespace sky::throwing
