// AnimHelper: starts an animated prop's animator on a named trigger when the prop first plays,
// so props can idle, wave or spin without code of their own. Depends on the animator.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class Animator;
}

namespace sky::flow {

class AnimHelper final : public platform::Component {
public:
    /* SETTINGS */
    // The animator to start; optional (without it the helper does nothing).
    platform::Ref<platform::Animator> anim;
    // Name of the trigger fired at start. Usually "Idle".
    std::string startAnim = "Idle";

    void Start() override;

    static void Describe(platform::TypeInfo<AnimHelper>& t);
};

} // namespace sky::flow
