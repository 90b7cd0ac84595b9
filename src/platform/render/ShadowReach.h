// ShadowReach: where a shadow caster's shadow can fall, worked out from boxes alone, so that a
// renderer can leave the shadow map unread wherever no shadow can be. The answers are
// conservative: a point outside them is never shadowed by that caster; a point inside may be lit
// all the same. Pure maths on GLM, no GL.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/render/MeshBounds.h"

namespace sky::platform {

// Whole screen pixels [x0, x1) x [y0, y1), from the bottom-left; empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    [[nodiscard]] bool Empty() const { return x0 >= x1 || y0 >= y1; }
    [[nodiscard]] long long Area() const {
        return Empty() ? 0 : static_cast<long long>(x1 - x0) * static_cast<long long>(y1 - y0);
    }
    [[nodiscard]] PixelRect Intersected(const PixelRect& other) const {
        return {glm::max(x0, other.x0), glm::max(y0, other.y0), glm::min(x1, other.x1),
                glm::min(y1, other.y1)};
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The part of `receiver` (a world box) that the shadow of `caster` (a world box, already grown
// by whatever the map's filtering and offsets reach past it) can fall on, for light travelling
// along `travel` (unit length): the caster's box swept along the light for as long as it
// overlaps the receiver, cut to the receiver. Nothing when the sweep never meets the receiver.
[[nodiscard]] std::optional<MeshBounds> ShadowReachInto(const MeshBounds& caster, glm::vec3 travel,
                                                        const MeshBounds& receiver);

// The pixels of `viewport` that a world box can cover on screen through `worldToClip` (GL clip
// coordinates), rounded outwards: the whole viewport when the box reaches behind the eye, empty
// when it is off screen.
[[nodiscard]] PixelRect ScreenRectOf(const MeshBounds& box, const glm::mat4& worldToClip,
                                     const PixelRect& viewport);

} // namespace sky::platform
