// BreakBoxScript: a box that breaks. Break (an operation for the scene, such as a weapon entering
// the box) swaps the box for a copy of its broken version and blows the pieces apart. Depends on
// physics and template cloning.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::targets {

class BreakBoxScript final : public platform::Component {
public:
    // Strength of the push on the broken pieces, newtons for one physics step.
    static constexpr float BreakForce = 150.0f;
    // Reach of that push, units; the pieces of one box all lie well inside it.
    static constexpr float BreakRadius = 30.0f;

    /* SETTINGS */
    // Template of the broken box, copied at the box's pose.
    platform::Ref<platform::Entity> breakedBox;

    /* OPERATIONS */
    // Broken copy in place, under the box's own parent so that it goes when the box's section
    // goes, its bodies pushed away from the box's centre, the box destroyed.
    // Without breakedBox the box stays whole (reported once).
    void Break();

    static void Describe(platform::TypeInfo<BreakBoxScript>& t);

private:
    bool reportedNoTemplate_ = false;
};

} // namespace sky::targets
