// RadialProgressBar: a ring that fills clockwise from the top as a value goes from a minimum to
// its maximum (the thrower's fever gauge). It drives the fill of a radial Image. Depends on the
// interface model.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {

class Image;

class RadialProgressBar : public Component {
public:
    /* SETTINGS */
    // The ring; when not set, the Image on the bar's own entity.
    Ref<Image> RadialImage;

    /* OPERATIONS */
    // The ring shows `value`'s share of the range from `min` to `max` (see BarFill.h).
    void UpdateBar(float value, float min, float max);

    /* STATE */
    // The share shown, 0..1.
    [[nodiscard]] float GetFill() const { return fill_; }

    /* LIFECYCLE */
    // Finds the image and makes it fill as a ring, whatever fill the scene gave it.
    void Awake() override;

    static void Describe(TypeInfo<RadialProgressBar>& t);

private:
    float fill_ = 0.0f;
};

} // namespace sky::platform
