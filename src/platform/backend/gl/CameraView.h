// CameraView: what every 3D pass needs from the camera it draws for, worked out once per camera
// per frame: the GL clip transform, where the eye is, and which pixels it covers.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/Rect.h"
#include "platform/render/RenderSettings.h"

namespace sky::platform {

struct CameraView {
    // World to GL clip coordinates (GlClipSpace.h).
    glm::mat4 worldToClip{1.0f};
    glm::vec3 position{0.0f};
    // The camera's right and up axes in world space, for things that face the camera.
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // The viewport in screen pixels.
    Rect pixels;
    // The scene's fog and light for this frame.
    const RenderSettings* scene = nullptr;
};

} // namespace sky::platform
