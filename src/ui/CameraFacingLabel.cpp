#include "ui/CameraFacingLabel.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace sky::ui {

using namespace platform;

void CameraFacingLabel::Awake() {
    givenScale_ = GetTransform().GetLocalScale();
}

void CameraFacingLabel::LateUpdate() {
    const Camera* camera = Camera::Main(GetWorld());
    if (camera == nullptr) {
        return;
    }
    const Transform& view = camera->GetTransform();
    Transform& label = GetTransform();
    // The camera's own orientation rather than a look at its position: labels side by side stay
    // parallel to the screen instead of fanning out.
    label.SetRotation(view.GetRotation());
    if (referenceDistance > 0.0f) {
        const float distance = glm::length(label.GetPosition() - view.GetPosition());
        const float growth = std::clamp(distance / referenceDistance, 1.0f, std::max(maxGrowth, 1.0f));
        label.SetLocalScale(givenScale_ * growth);
    }
}

void CameraFacingLabel::Describe(TypeInfo<CameraFacingLabel>& t) {
    t.Field("referenceDistance", &CameraFacingLabel::referenceDistance, {0, 1000});
    t.Field("maxGrowth", &CameraFacingLabel::maxGrowth, {1, 100});
}

} // namespace sky::ui
