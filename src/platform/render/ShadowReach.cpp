// The sweep works axis by axis: the caster's box moved t along the light overlaps the receiver's
// box exactly when it overlaps it on all three axes, and on each axis that holds for one interval
// of t. Their common part, from t = 0 on (a shadow falls away from the sun), is how far the sweep
// meets the receiver; the box the sweep covers over it, cut to the receiver, holds every point it
// can shadow there.
#include "platform/render/ShadowReach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sky::platform {

std::optional<MeshBounds> ShadowReachInto(const MeshBounds& caster, glm::vec3 travel,
                                          const MeshBounds& receiver) {
    const glm::vec3 low = caster.Min();
    const glm::vec3 high = caster.Max();
    const glm::vec3 floor = receiver.Min();
    const glm::vec3 ceiling = receiver.Max();
    float from = 0.0f;
    float to = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float step = travel[axis];
        if (step == 0.0f) {
            if (low[axis] > ceiling[axis] || high[axis] < floor[axis]) {
                return std::nullopt;
            }
            continue;
        }
        // Where the moving box's leading and trailing faces pass the receiver's faces.
        const float enter =
            step > 0.0f ? (floor[axis] - high[axis]) / step : (ceiling[axis] - low[axis]) / step;
        const float leave =
            step > 0.0f ? (ceiling[axis] - low[axis]) / step : (floor[axis] - high[axis]) / step;
        from = std::max(from, enter);
        to = std::min(to, leave);
    }
    if (!(from <= to)) {
        return std::nullopt;
    }
    const glm::vec3 start = travel * from;
    const glm::vec3 end = travel * to;
    const glm::vec3 swept0 = glm::max(low + glm::min(start, end), floor);
    const glm::vec3 swept1 = glm::min(high + glm::max(start, end), ceiling);
    return MeshBounds{(swept0 + swept1) * 0.5f, glm::max((swept1 - swept0) * 0.5f, glm::vec3(0.0f))};
}

PixelRect ScreenRectOf(const MeshBounds& box, const glm::mat4& worldToClip, const PixelRect& viewport) {
    // Closer to the eye than this (in clip w) a corner's projection is too far out to bound.
    constexpr float NearestW = 1e-3f;
    const glm::vec3 a = box.Min();
    const glm::vec3 b = box.Max();
    glm::vec2 low(std::numeric_limits<float>::infinity());
    glm::vec2 high(-std::numeric_limits<float>::infinity());
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 clip = worldToClip * glm::vec4((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y,
                                                       (corner & 4) ? b.z : a.z, 1.0f);
        if (!(clip.w > NearestW)) {
            return viewport;
        }
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        low = glm::min(low, ndc);
        high = glm::max(high, ndc);
    }
    const glm::vec2 origin(static_cast<float>(viewport.x0), static_cast<float>(viewport.y0));
    const glm::vec2 size(static_cast<float>(viewport.x1 - viewport.x0),
                         static_cast<float>(viewport.y1 - viewport.y0));
    const glm::vec2 from = origin + (low * 0.5f + 0.5f) * size;
    const glm::vec2 to = origin + (high * 0.5f + 0.5f) * size;
    // A pixel away on each side: rasterising tests pixel centres, rounding here is outwards.
    const auto clamped = [](float value, int lo, int hi) {
        return static_cast<int>(std::clamp(value, static_cast<float>(lo), static_cast<float>(hi)));
    };
    const PixelRect covered{clamped(std::floor(from.x) - 1.0f, viewport.x0, viewport.x1),
                            clamped(std::floor(from.y) - 1.0f, viewport.y0, viewport.y1),
                            clamped(std::ceil(to.x) + 1.0f, viewport.x0, viewport.x1),
                            clamped(std::ceil(to.y) + 1.0f, viewport.y0, viewport.y1)};
    return covered;
}

} // namespace sky::platform
