// ChestHelper: the treasure chest at the castle. It opens with a burst of coins when the level
// is won and closes when the camera goes back for the next level. Depends on the animator, the
// particle system and the event names.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class Animator;
class ParticleSystem;
} // namespace sky::platform

namespace sky::targets {

class ChestHelper final : public platform::Component {
public:
    /* SETTINGS */
    // The chest's animator, with the triggers "open" and "close". Optional.
    platform::Ref<platform::Animator> chestAnim;
    // Coins bursting from the chest as it opens. Optional.
    platform::Ref<platform::ParticleSystem> coinParticle;

    /* LIFECYCLE */
    // Hears "SectionCompleted" and "RESETCAM" while active.
    void OnEnable() override;

    static void Describe(platform::TypeInfo<ChestHelper>& t);

private:
    void OnSectionCompleted();
    void OnResetCam();
};

} // namespace sky::targets
