// FadeGroup: one opacity from 0 to 1 for a whole subtree of the interface: a screen fades in
// or out by ramping its group's alpha. Groups nest by multiplying (UiLayout.h: EffectiveOpacity).
#pragma once

#include "platform/core/Component.h"

namespace sky::platform {

class FadeGroup : public Component {
public:
    // Opacity of everything below, 0 (invisible) to 1 (as drawn); values outside are clamped
    // where they are used.
    float alpha = 1.0f;

    // `alpha` brought into 0..1.
    [[nodiscard]] float GetClampedAlpha() const;

    static void Describe(TypeInfo<FadeGroup>& t);
};

} // namespace sky::platform
