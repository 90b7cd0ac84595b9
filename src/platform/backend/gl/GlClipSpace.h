// The one place that knows GL's clip space. The game's cameras are left-handed (y up, +z
// forward) and project depth to 0 at the near plane and 1 at the far plane; GL keeps x and y
// as they are but wants depth from -1 to 1. Screen pixels count from the bottom-left in both,
// so viewports and read-back rows need no flip until an image file wants its top row first.
#pragma once

#include <glm/glm.hpp>

namespace sky::platform {

// A camera's view-projection (Camera::GetProjectionMatrix() * GetWorldToCameraMatrix()) as GL
// clip coordinates: depth z' = 2z - w, nothing else changes. Winding survives too: a face
// turned towards the camera runs anticlockwise on screen in both.
[[nodiscard]] inline glm::mat4 ToGlClip(const glm::mat4& viewProjection) {
    glm::mat4 depthRemap(1.0f);
    depthRemap[2][2] = 2.0f;
    depthRemap[3][2] = -1.0f;
    return depthRemap * viewProjection;
}

// Interface pixels (origin bottom-left, y up, as UiLayout and Input give them) of a screen this
// size into GL clip coordinates, depth 0.
[[nodiscard]] inline glm::mat4 ScreenPixelsToGlClip(float width, float height) {
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f / width;
    m[1][1] = 2.0f / height;
    m[3][0] = -1.0f;
    m[3][1] = -1.0f;
    return m;
}

} // namespace sky::platform
