// CharacterTouchMove: drags a rigid body across the ground with the finger or mouse. The body
// follows the pointer's displacement on the plane y = 0 from where the press began, at once or
// at a limited speed, and while a drag lasts it is held inside a fixed rectangle of the ground.
// Moves go through the body's move requests, carried out at the next physics step.
// Depends on Input, Camera, Plane and RigidBody.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Plane.h"

namespace sky::throwing {

class CharacterTouchMove final : public platform::Component {
public:
    /* SETTINGS */
    // The camera the pointer looks through; the main camera when not set at start-up.
    platform::Ref<platform::Camera> mCam;
    // The body dragged; without it a drag moves nothing.
    platform::Ref<platform::RigidBody> rgb;
    // Go towards the drag target at SmoothSpeed instead of jumping onto it. Usually false.
    bool SmoothMove = false;
    // Units per second of the smooth move. Usually 20.
    float SmoothSpeed = 20.0f;

    /* STATE */
    bool isDragging = false;
    // Ground point under the pointer at the press.
    glm::vec3 mausStartPos{0.0f};
    // The body's position at the press.
    glm::vec3 playerStartPos{0.0f};
    // The drag displacement of this frame.
    glm::vec3 move{0.0f};
    // The ground, y = 0.
    platform::Plane plane{};

    /* THE RECTANGLE — world x and z a drag keeps the body in, and where it is put back */
    static constexpr float MAX_X = 4.6f;
    static constexpr float MIN_X = -4.6f;
    static constexpr float MAX_Z = -1.1f;
    static constexpr float MIN_Z = -9.7f;
    // NOTE: the put-backs lie 0.01 or 0.1 inside the limits, not on them.
    static constexpr float BACK_MAX_X = 4.59f;
    static constexpr float BACK_MIN_X = -4.59f;
    static constexpr float BACK_MAX_Z = -1.2f;
    static constexpr float BACK_MIN_Z = -9.69f;

    /* LIFECYCLE */
    void Start() override;
    void Update() override;

    static void Describe(platform::TypeInfo<CharacterTouchMove>& t);

private:
    // Whether an interface button lies under the pointer.
    [[nodiscard]] bool OverButton(glm::vec2 pointer) const;
    // Where the pointer's ray meets the ground this frame, if it does.
    [[nodiscard]] std::optional<glm::vec3> PointerOnPlane() const;
    // The point with each coordinate past an edge put back inside, as the body is.
    [[nodiscard]] static glm::vec3 PutBack(glm::vec3 position);
    // Tests the body's position as the last physics step left it, edge by edge, each test
    // requesting a move that replaces the one before.
    void KeepInsideRectangle(platform::RigidBody& body);
};

} // namespace sky::throwing
