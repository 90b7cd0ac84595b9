// LaserScript: an aim aid. A laser line runs from its entity along the entity's left (its negative
// right axis) to the first thing it meets, and an on-screen reticle sits on that point, red over a
// target or a bomb, white elsewhere. Depends on the physics queries, LineRenderer, Camera and the
// interface layout.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"

namespace sky::targets {

class LaserScript final : public platform::Component {
public:
    /* SETTINGS */
    // Layers the laser stops at.
    platform::LayerMask layerMask;
    // The on-screen reticle; optional.
    platform::Ref<platform::Image> reticle;

    /* STATE */
    // The line on the same entity: two points in the entity's local space.
    platform::Ref<platform::LineRenderer> _lineRenderer;
    // The scene's main camera, for the reticle's place on the screen.
    platform::Ref<platform::Camera> _myCam;

    // Units the laser reaches. 50.
    static constexpr float RANGE = 50.0f;

    /* LIFECYCLE */
    void Start() override;
    void Update() override;

    static void Describe(platform::TypeInfo<LaserScript>& t);
};

} // namespace sky::targets
