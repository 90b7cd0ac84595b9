// Camera: a perspective view from its entity's transform (looking along +z, +y up, +x right)
// into a rectangle of the screen. The scene's main camera is the live one tagged "MainCamera".
// Screen points are pixels from the bottom-left corner; the backend turns the matrices here into
// its own clip space.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Ray.h"
#include "platform/render/Rect.h"

namespace sky::platform {

class World;

class Camera : public Component {
public:
    // Vertical opening angle in degrees. Usually 60.
    float fieldOfView = 60.0f;
    // Distance in world units to the nearest drawn plane. Usually 0.3.
    float nearClipPlane = 0.3f;
    // Distance in world units to the farthest drawn plane. Usually 1000.
    float farClipPlane = 1000.0f;
    // Part of the screen drawn into, in fractions of its width and height from the bottom-left;
    // the whole screen is (0, 0, 1, 1). Clipped to the screen when used.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    // What the viewport is cleared to before drawing.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Draw order among cameras: higher draws later, on top.
    int depth = 0;

    // The world's main camera (live and tagged "MainCamera"), or null.
    [[nodiscard]] static Camera* Main(World& world);

    /* VIEWPORT */
    // The viewport in pixels for the world's current screen.
    [[nodiscard]] Rect GetPixelRect() const;
    // Width over height of the viewport in pixels.
    [[nodiscard]] float GetAspect() const;

    /* MATRICES (left-handed, depth 0 at the near plane to 1 at the far plane) */
    [[nodiscard]] glm::mat4 GetWorldToCameraMatrix() const;
    [[nodiscard]] glm::mat4 GetProjectionMatrix() const;

    /* CONVERSIONS */
    // Pixels from the screen's bottom-left in x and y, and in z the distance in world units in
    // front of the camera (negative behind it, where x and y are mirrored and mean nothing).
    [[nodiscard]] glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
    // The ray from the near plane through a pixel of the screen (z of the point is ignored).
    [[nodiscard]] Ray ScreenPointToRay(glm::vec3 screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Camera>& t);

private:
    [[nodiscard]] float TanHalfFov() const;
};

} // namespace sky::platform
