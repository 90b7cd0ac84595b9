// ShadowFit: where the sun's shadow map looks for one camera. An orthographic box along the light
// covers the part of the view within the shadow distance that shadow casters can reach, square
// in the light's plane and snapped to whole texels, so that a moving camera does not make the
// shadows' edges crawl. Pure maths on GLM, no GL: the backend draws with the result.
#pragma once

#include <glm/glm.hpp>

#include "platform/render/MeshBounds.h"

namespace sky::platform {

// The part of a perspective view the shadows cover: from the near plane to the shadow distance.
struct ShadowViewSlice {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    // Tangent of half the vertical opening angle, and width over height.
    float tanHalfFov = 0.577f;
    float aspect = 1.0f;
    // World units in front of the camera; the far one is the shadow distance (or the far plane
    // when nearer).
    float nearDistance = 0.3f;
    float farDistance = 150.0f;
};

struct ShadowFrame {
    // World to the light's box as GL clip coordinates: x, y and depth all -1 to 1.
    glm::mat4 worldToLight{1.0f};
    // Width of one shadow map texel in world units (what receivers push themselves off by).
    float texelSize = 0.0f;
    // The way the light travels, unit length: where casters' shadows fall.
    glm::vec3 travel{0.0f, -1.0f, 0.0f};
    // False when no caster is in view: nothing needs a shadow map.
    bool valid = false;
};

// The box for a shadow map `texels` wide, for light travelling along `lightDirection` (any
// length; zero reads as straight down), over the world box of every shadow caster.
// NOTE: receivers farther from the sun than every caster fall past the box's far side; the
// depth test clamps them onto it, which still shades them correctly.
[[nodiscard]] ShadowFrame FitShadowFrame(const ShadowViewSlice& view, glm::vec3 lightDirection,
                                         const MeshBounds& casters, int texels);

} // namespace sky::platform
