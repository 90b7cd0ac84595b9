/*
 * Works out how many screen pixels one reference pixel covers, and keeps the canvas in the
 * interface system's list from OnEnable to OnDisable.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace sky::platform {

float Canvas::GetScaleFactor(glm::vec2 screenSize) const {
    // A size of zero or less has no usable ratio or logarithm, so the scale falls back to 1.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f) {
        return 1.0f;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float widthScale = std::log2(screenSize.x / referenceResolution.x);
    const float heightScale = std::log2(screenSize.y / referenceResolution.y);
    // With a width ratio of 2, a height ratio of 1 and a match of 0.5, the exponent is 0.5 and the
    // scale about 1.41.
    return std::exp2(widthScale + (heightScale - widthScale) * match);
}

bool Canvas::IsRootCanvas() const {
    for (const Entity* above = GetEntity().GetParent(); above != nullptr; above = above->GetParent()) {
        if (above->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::OnEnable() {
    UiSystem::Of(GetWorld()).Canvases().Add(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* system = UiSystem::Find(GetWorld())) {
        system->Canvases().Remove(*this);
    }
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
}

} // namespace sky::platform
