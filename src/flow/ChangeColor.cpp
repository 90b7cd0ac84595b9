#include "flow/ChangeColor.h"

#include "flow/ColorFade.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"

namespace sky::flow {

using platform::Color;
using platform::MeshRenderer;

void ChangeColor::DoChangeColor(float time) {
    renderer_ = GetComponent<MeshRenderer>();
    const MeshRenderer* renderer = renderer_.Get();
    if (renderer && renderer->GetMaterialCount() > 0 && GetEntity().IsActiveInHierarchy()) {
        StartRoutine(FadeGradient(Color1, Color2, time));
    }
}

// Both colours take the same fraction of the way in each step, read and written through one
// block. NOTE: a block the background never had reads clear black, so the first fade starts
// from (0, 0, 0, 0) rather than from the material's colours.
platform::Routine ChangeColor::FadeGradient(Color top, Color bottom, float time) {
    for (ColorFade fade(time); fade.Advance(GetWorld().GetTime().DeltaTime());) {
        MeshRenderer* renderer = renderer_.Get();
        if (renderer == nullptr) {
            co_return;
        }
        const float k = fade.Fraction();
        renderer->GetPropertyBlock(block_, 0);
        block_.SetColor(IDColorTop, ColorFade::Towards(block_.GetColor(IDColorTop), top, k));
        block_.SetColor(IDColorBottom, ColorFade::Towards(block_.GetColor(IDColorBottom), bottom, k));
        renderer->SetPropertyBlock(block_, 0);
        co_await platform::NextFrame();
    }
}

void ChangeColor::Describe(platform::TypeInfo<ChangeColor>& t) {
    t.Operation("DoChangeColor", &ChangeColor::DoChangeColor);
}

} // namespace sky::flow
