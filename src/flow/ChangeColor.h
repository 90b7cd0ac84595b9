// ChangeColor: the one background colourer (a single global instance on the background
// entity). Fades the background material's two-colour gradient, "_TopColor" to Color1 and
// "_BottomColor" to Color2, through its renderer's slot-0 property block. Depends on the render
// model (MeshRenderer) and routines.
#pragma once

#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SingleInstance.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"

namespace sky::flow {

class ChangeColor final : public platform::SingleInstance<ChangeColor> {
public:
    // The gradient's properties on the background material.
    static constexpr std::string_view IDColorTop = "_TopColor";
    static constexpr std::string_view IDColorBottom = "_BottomColor";

    // Target of the gradient's top colour: opaque white. Fixed in code, not a scene setting.
    platform::Color Color1{1.0f, 1.0f, 1.0f, 1.0f};
    // Target of the gradient's bottom colour: opaque black. Fixed in code, not a scene setting.
    platform::Color Color2{0.0f, 0.0f, 0.0f, 1.0f};

    /* OPERATIONS (scene bindings) */
    // Fades the top to Color1 and the bottom to Color2 together over `time` seconds; does
    // nothing without an active renderer with a material.
    void DoChangeColor(float time);

    static void Describe(platform::TypeInfo<ChangeColor>& t);

private:
    platform::Routine FadeGradient(platform::Color top, platform::Color bottom, float time);

    platform::Ref<platform::MeshRenderer> renderer_;
    // Reused for every step, so a fade step allocates nothing.
    platform::MaterialPropertyBlock block_;
};

} // namespace sky::flow
