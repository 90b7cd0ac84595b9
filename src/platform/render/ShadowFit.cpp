// Fitting in the light's own frame: the view slice's eight corners and the casters' box's eight
// corners are taken into it, their overlap across the light is the box's face, and the casters
// alone decide its depth (anything nearer the sun than every caster casts on nothing).
#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace sky::platform {

namespace {

// The box's side grows and shrinks in steps of this many world units, so the texel size (and
// with it where the edges fall) stays put while the view moves a little.
constexpr float SideStep = 4.0f;
// World units added before and behind the casters, so that none touches the box's faces.
constexpr float DepthMargin = 1.0f;
// The box's near and far faces move in steps of this many world units, so that a caster moving
// a little at the ends of the range (a knife in flight) leaves the box, and with it the map of
// the casters that stay put, as it was.
constexpr float DepthStep = 4.0f;

struct Span {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};
    void Add(glm::vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
};

} // namespace

ShadowFrame FitShadowFrame(const ShadowViewSlice& view, glm::vec3 lightDirection, const MeshBounds& casters,
                           int texels) {
    ShadowFrame frame;
    if (texels < 4 || view.farDistance <= view.nearDistance) {
        return frame;
    }
    const float length = glm::length(lightDirection);
    const glm::vec3 travel = length > 1e-6f ? lightDirection / length : glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec3 up =
        std::abs(travel.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Left-handed like the game's cameras: x right, y up, +z along the light.
    const glm::mat4 toLight = glm::lookAtLH(glm::vec3(0.0f), travel, up);
    const auto inLight = [&toLight](glm::vec3 point) { return glm::vec3(toLight * glm::vec4(point, 1.0f)); };

    Span slice;
    for (const float distance : {view.nearDistance, view.farDistance}) {
        const glm::vec3 centre = view.position + view.forward * distance;
        const glm::vec3 across = view.right * (distance * view.tanHalfFov * view.aspect);
        const glm::vec3 along = view.up * (distance * view.tanHalfFov);
        for (const float sx : {-1.0f, 1.0f}) {
            for (const float sy : {-1.0f, 1.0f}) {
                slice.Add(inLight(centre + across * sx + along * sy));
            }
        }
    }
    Span casting;
    const glm::vec3 low = casters.Min();
    const glm::vec3 high = casters.Max();
    for (int corner = 0; corner < 8; ++corner) {
        casting.Add(inLight(
            {(corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z}));
    }

    const glm::vec2 from = glm::max(glm::vec2(slice.min), glm::vec2(casting.min));
    const glm::vec2 to = glm::min(glm::vec2(slice.max), glm::vec2(casting.max));
    if (!(from.x < to.x && from.y < to.y)) {
        return frame;
    }
    const float size = std::max(to.x - from.x, to.y - from.y);
    // One step more than the overlap needs, so that snapping the corner down keeps it covered.
    const float side = (std::ceil(size / SideStep) + 1.0f) * SideStep;
    const float texel = side / static_cast<float>(texels);
    const glm::vec2 corner = glm::floor(from / texel) * texel;
    const float nearest = std::floor((casting.min.z - DepthMargin) / DepthStep) * DepthStep;
    const float farthest = std::ceil((casting.max.z + DepthMargin) / DepthStep) * DepthStep;

    frame.worldToLight =
        glm::orthoLH_NO(corner.x, corner.x + side, corner.y, corner.y + side, nearest, farthest) * toLight;
    frame.texelSize = texel;
    frame.travel = travel;
    frame.valid = true;
    return frame;
}

} // namespace sky::platform
