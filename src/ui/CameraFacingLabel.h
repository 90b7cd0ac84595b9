// CameraFacingLabel: turns a label in the world (a thrower's name, a crown) to face the main
// camera every frame, and grows it with its distance from the camera so that it reads the same
// size on screen from the follow view and from the overview. Depends on the main camera.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace sky::ui {

class CameraFacingLabel final : public platform::Component {
public:
    /* SETTINGS */
    // Distance from the camera, units, at which the label has the scale it was given. Beyond
    // it the label grows in proportion; nearer it keeps its scale. 0 keeps the scale always.
    // Usually about the follow camera's distance, 12.
    float referenceDistance = 12.0f;
    // Largest growth over the given scale. Usually 3.
    float maxGrowth = 3.0f;

    void Awake() override;
    // After everything has moved, so the label follows its thrower in the same frame.
    void LateUpdate() override;

    static void Describe(platform::TypeInfo<CameraFacingLabel>& t);

private:
    glm::vec3 givenScale_{1.0f};
};

} // namespace sky::ui
