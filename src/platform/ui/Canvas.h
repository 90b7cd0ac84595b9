// Canvas: the root of a piece of interface drawn over the 3D view, and its scaler: the layout
// below it is in reference pixels of `referenceResolution`, scaled to the real screen. Turning
// the component off hides everything below it (the HUD switches whole screens this way).
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace sky::platform {

class Canvas : public Component {
public:
    // The screen size the interface is laid out for, in pixels. Usually 720 x 1280 (portrait).
    glm::vec2 referenceResolution{720.0f, 1280.0f};
    // How the scale follows the screen: 0 keeps the reference width across the screen, 1 the
    // reference height, values between blend the two (in log space, so 0.5 is their geometric
    // mean). Usually 0.
    float matchWidthOrHeight = 0.0f;
    // Draw order among root canvases: higher draws later, on top; equal orders draw in the
    // order they became active.
    int sortingOrder = 0;

    // Screen pixels per reference pixel on a screen of this size.
    [[nodiscard]] float GetScaleFactor(glm::vec2 screenSize) const;
    // No canvas above it: it is laid out over the whole screen and drawn as its own layer.
    [[nodiscard]] bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Canvas>& t);
};

} // namespace sky::platform
