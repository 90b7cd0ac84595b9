// Each correction reads the body's position as the last physics step left it and replaces the
// frame's earlier request, so a drag past an edge holds the body just inside it.
#include "throwing/CharacterTouchMove.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace sky::throwing {

namespace {

// The primary pointer button; a touch counts as it.
constexpr int PRIMARY_BUTTON = 0;

// From `from` straight towards `to` by at most `maxStep` units; onto `to` when it is nearer.
glm::vec3 MoveTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 gap = to - from;
    const float distance = glm::length(gap);
    if (distance <= maxStep || distance == 0.0f) {
        return to;
    }
    return from + gap / distance * maxStep;
}

} // namespace

void CharacterTouchMove::Start() {
    if (!mCam) {
        mCam = platform::Camera::Main(GetWorld());
    }
}

bool CharacterTouchMove::OverButton(glm::vec2 pointer) const {
    platform::UiSystem* ui = platform::UiSystem::Find(GetWorld());
    return ui != nullptr && ui->FindButtonAt(pointer) != nullptr;
}

std::optional<glm::vec3> CharacterTouchMove::PointerOnPlane() const {
    const platform::Camera* camera = mCam.Get();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const glm::vec2 pointer = GetWorld().GetInput().MousePosition();
    const platform::Ray ray = camera->ScreenPointToRay({pointer.x, pointer.y, 0.0f});
    const std::optional<float> enter = plane.Raycast(ray);
    if (!enter) {
        return std::nullopt;
    }
    return ray.GetPoint(*enter);
}

void CharacterTouchMove::Update() {
    const platform::Input& input = GetWorld().GetInput();
    platform::RigidBody* body = rgb.Get();
    // NOTE: a press on an interface button is the button's; dragging from it would move the
    // body every time the player taps a control on the screen.
    if (input.GetMouseButtonDown(PRIMARY_BUTTON) && !OverButton(input.MousePosition())) {
        isDragging = true;
        // NOTE: a press whose ray misses the ground keeps the last drag's start points, and the
        // new drag moves the body relative to them.
        if (const std::optional<glm::vec3> pressed = PointerOnPlane(); pressed && body != nullptr) {
            mausStartPos = *pressed;
            playerStartPos = body->GetPosition();
        }
    } else if (input.GetMouseButtonUp(PRIMARY_BUTTON)) {
        isDragging = false;
    }
    if (!isDragging || body == nullptr) {
        return;
    }

    move = glm::vec3(0.0f);
    if (const std::optional<glm::vec3> pointer = PointerOnPlane()) {
        move = *pointer - mausStartPos;
        // NOTE: the drag target itself is kept inside the rectangle. Correcting only the body's
        // position would let a finger held past an edge pull the body out on one step and the
        // correction put it back on the next, so that it shook across the edge.
        const glm::vec3 target = PutBack(playerStartPos + move);
        if (SmoothMove) {
            body->MovePosition(
                MoveTowards(body->GetPosition(), target, SmoothSpeed * GetWorld().GetTime().DeltaTime()));
        } else {
            body->MovePosition(target);
        }
    }
    KeepInsideRectangle(*body);
}

glm::vec3 CharacterTouchMove::PutBack(glm::vec3 position) {
    if (position.x > MAX_X) {
        position.x = BACK_MAX_X;
    }
    if (position.x < MIN_X) {
        position.x = BACK_MIN_X;
    }
    if (position.z > MAX_Z) {
        position.z = BACK_MAX_Z;
    }
    if (position.z < MIN_Z) {
        position.z = BACK_MIN_Z;
    }
    return position;
}

void CharacterTouchMove::KeepInsideRectangle(platform::RigidBody& body) {
    if (const glm::vec3 at = body.GetPosition(); at.x > MAX_X) {
        body.MovePosition({BACK_MAX_X, at.y, at.z});
    }
    if (const glm::vec3 at = body.GetPosition(); at.x < MIN_X) {
        body.MovePosition({BACK_MIN_X, at.y, at.z});
    }
    if (const glm::vec3 at = body.GetPosition(); at.z > MAX_Z) {
        body.MovePosition({at.x, at.y, BACK_MAX_Z});
    }
    if (const glm::vec3 at = body.GetPosition(); at.z < MIN_Z) {
        body.MovePosition({at.x, at.y, BACK_MIN_Z});
    }
}

void CharacterTouchMove::Describe(platform::TypeInfo<CharacterTouchMove>& t) {
    t.Field("mCam", &CharacterTouchMove::mCam);
    t.Field("rgb", &CharacterTouchMove::rgb);
    t.Field("SmoothMove", &CharacterTouchMove::SmoothMove);
    t.Field("SmoothSpeed", &CharacterTouchMove::SmoothSpeed);
}

} // namespace sky::throwing
