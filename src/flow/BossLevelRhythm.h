// BossLevelRhythm: turns a "BOSSFIGHT" into a boss level. The HUD's boss-count row raises it with
// the third win of every group of four levels (or at start-up, for a game resumed there); the next
// level built after it ends in a boss piece instead of the castle, and stays a boss level until it
// is won, so a lost one is played again as one. Depends on the section spawner and the event names.
#pragma once

#include "platform/core/Action.h"
#include "platform/core/Component.h"

namespace sky::flow {

class BossLevelRhythm final : public platform::Component {
public:
    /* SETTINGS */
    // Run as each attempt at a boss level starts ("SectionStart"): the scene shows the boss's
    // canvas with it.
    platform::ActionList onBossLevelStart;

    /* STATE */
    // A boss fight was announced and its level not yet won.
    bool bossLevelDue = false;
    // The level in play is a boss level.
    bool playingBossLevel = false;

    /* LIFECYCLE */
    // Hears "BOSSFIGHT", "RESETCAM" (a level operation is about to build), "SectionStart" and
    // "SectionCompleted" while active.
    void OnEnable() override;

    static void Describe(platform::TypeInfo<BossLevelRhythm>& t);

private:
    void OnBossFight() { bossLevelDue = true; }
    void OnResetCam();
    void OnSectionStart();
    // NOTE: only the boss level's own win settles the fight: the win that announces it (the
    // third of a group) comes in the same event, and which of the two hears it first is the
    // scene's order.
    void OnSectionCompleted();
};

} // namespace sky::flow
