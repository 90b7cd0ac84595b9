/*
 * Turns two game events into animator triggers, with the coins played on opening only; each
 * reference is tested on its own, so a chest without an animator still throws coins.
 */
#include "targets/ChestHelper.h"

#include "flow/GameEvents.h"
#include "platform/anim/Animator.h"
#include "platform/render/ParticleSystem.h"

namespace sky::targets {

using namespace platform;

void ChestHelper::OnEnable() {
    Subscribe<&ChestHelper::OnSectionCompleted>(flow::GameEvents::SectionCompleted);
    Subscribe<&ChestHelper::OnResetCam>(flow::GameEvents::RESETCAM);
}

void ChestHelper::OnSectionCompleted() {
    if (Animator* animator = chestAnim.Get()) {
        animator->SetTrigger("open");
    }
    if (ParticleSystem* coins = coinParticle.Get()) {
        coins->Play();
    }
}

void ChestHelper::OnResetCam() {
    // The coins are not stopped here; closing touches the animator alone.
    if (Animator* animator = chestAnim.Get()) {
        animator->SetTrigger("close");
    }
}

void ChestHelper::Describe(TypeInfo<ChestHelper>& t) {
    t.Field("chestAnim", &ChestHelper::chestAnim);
    t.Field("coinParticle", &ChestHelper::coinParticle);
}

} // namespace sky::targets
