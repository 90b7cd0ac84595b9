// ShadowReach: where a shadow caster's shadow can fall, worked out from boxes alone, so that a
// renderer can leave the shadow map unread wherever no shadow can be. The answers are
// conservative: a point outside them is never shadowed by that caster; a point inside may be lit
// all the same. Pure maths on GLM, no GL.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "platform/render/MeshBounds.h"
#include "platform/render/PixelRect.h"

namespace sky::platform {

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
