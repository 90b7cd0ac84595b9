// BossHelper: the boss of a boss level. It blows up the boss's explosive when the level is won
// and counts its score label up to the points the level needs whenever a level starts
// ("BossScore"). Depends on the explosive, the world text and its tween, the HUD manager (the
// level's target score) and the event names.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {
class WorldText;
} // namespace sky::platform

namespace sky::targets {

class ExlpodeMe;

class BossHelper final : public platform::Component {
public:
    // Seconds the score label takes to count up to the level's target score.
    static constexpr float SCORE_SECONDS = 0.7f;

    /* SETTINGS */
    // The boss's explosive; it stays on its parent when it goes off. Optional.
    platform::Ref<ExlpodeMe> expldScr;
    // The boss's score label in the level. Optional.
    platform::Ref<platform::WorldText> BossScore;

    /* LIFECYCLE */
    // Hears "SectionCompleted" and "BossScore" while active.
    void OnEnable() override;

    static void Describe(platform::TypeInfo<BossHelper>& t);

private:
    // NOTE: explodes whether or not it already has: two wins in a row set it off twice.
    void OnSectionCompleted();
    void OnBossScore();
};

} // namespace sky::targets
