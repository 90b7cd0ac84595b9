/*
 * Converts a value to a share with BarFill and writes it straight to the ring image, with no
 * easing.
 */
#include "platform/kit/RadialProgressBar.h"

#include "platform/kit/BarFill.h"
#include "platform/ui/Image.h"

namespace sky::platform {

void RadialProgressBar::UpdateBar(float value, float min, float max) {
    // Kept even without an image, so GetFill still answers.
    fill_ = BarFill(value, min, max);
    if (Image* image = RadialImage.Get()) {
        image->SetFillAmount(fill_);
    }
}

void RadialProgressBar::Awake() {
    if (!RadialImage) {
        RadialImage = GetComponent<Image>();
    }
    if (Image* image = RadialImage.Get()) {
        // Only the method changes; the scene's fill amount is kept and read back.
        image->fillMethod = FillMethod::Radial360;
        fill_ = image->GetFillAmount();
    }
}

void RadialProgressBar::Describe(TypeInfo<RadialProgressBar>& t) {
    t.Field("RadialImage", &RadialProgressBar::RadialImage);
}

} // namespace sky::platform
