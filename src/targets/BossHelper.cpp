/*
 * Two event handlers act on optional scene references: a completed section sets off the explosive,
 * and a boss score event starts the label's count-up to the score held by the HUD manager.
 */
#include "targets/BossHelper.h"

#include <string>

#include "flow/GameEvents.h"
#include "platform/tween/TextScramble.h"
#include "platform/ui/WorldText.h"
#include "platform/ui/WorldTextTween.h"
#include "targets/ExlpodeMe.h"
#include "ui/GUIManager.h"

namespace sky::targets {

using namespace platform;

void BossHelper::OnEnable() {
    Subscribe<&BossHelper::OnSectionCompleted>(flow::GameEvents::SectionCompleted);
    Subscribe<&BossHelper::OnBossScore>(flow::GameEvents::BossScore);
}

void BossHelper::OnSectionCompleted() {
    // Explode is called directly, without PreapreExpl, which would detach the explosive from its
    // parent.
    if (ExlpodeMe* explosive = expldScr.Get()) {
        explosive->Explode();
    }
}

void BossHelper::OnBossScore() {
    WorldText* label = BossScore.Get();
    const ui::GUIManager* gui = ui::GUIManager::Instance();
    // The target score comes from the HUD manager, so without it the label keeps its present text.
    if (label == nullptr || gui == nullptr) {
        return;
    }
    // Numerals mode scrambles with the digits 0-9; the custom characters go with it unused.
    TweenWorldText(*label, std::to_string(gui->LevelScoreInt), SCORE_SECONDS, ScrambleMode::Numerals,
                   "123456");
}

void BossHelper::Describe(TypeInfo<BossHelper>& t) {
    t.Field("expldScr", &BossHelper::expldScr);
    t.Field("BossScore", &BossHelper::BossScore);
}

} // namespace sky::targets
