// BossLevelRhythm: decides which levels are boss levels. Every `everyNthLevel`-th level the
// player reaches (the 4th, 8th, 12th, ... with the usual 4) ends in a boss piece instead of the
// castle: it marks the level at the spawner just before a level operation builds it, and a
// lost boss level is played again as one. It counts levels itself, from the level the game
// starts at, because the level index stops at the last design record. Depends on the section
// spawner, the game manager's level index and the event names.
#pragma once

#include "platform/core/Component.h"

namespace sky::flow {

class BossLevelRhythm final : public platform::Component {
public:
    /* SETTINGS */
    // Every this many levels one is a boss level; 0 or less: none is. Usually 4.
    int everyNthLevel = 4;

    /* STATE */
    // Index of the level being played, counted from 0, as the player goes on past the last record.
    int levelReached = 0;

    [[nodiscard]] bool IsBossLevel(int levelIndex) const;

    /* LIFECYCLE */
    void Awake() override;
    // Hears "RESETCAM" (a level operation is about to build) and "SectionCompleted" while active.
    void OnEnable() override;

    static void Describe(platform::TypeInfo<BossLevelRhythm>& t);

private:
    void OnResetCam();
    // NOTE: as the manager does, every "SectionCompleted" counts a level, so a level won twice
    // over (a countdown and a finish) moves the rhythm on by two.
    void OnSectionCompleted() { ++levelReached; }
};

} // namespace sky::flow
