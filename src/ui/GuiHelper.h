// GuiHelper: the two icon rows of the HUD. The boss-count row marks the levels won in the current
// group of four and raises "BOSSFIGHT" at its third mark; the missed-throw row marks the misses
// of this level and raises "GameOver" at its third, unless the level is decided already: a knife
// thrown before the win that lands in the water after it must not lose the won level, and one
// landing after a loss must not lose it again. One per scene, reached as Instance().
// Depends on the interface images, tweens, the event bus and the game's level index.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace sky::platform {
class Transform;
}

namespace sky::ui {

class GuiHelper final : public platform::SingleInstance<GuiHelper> {
public:
    // Marks a row takes between resets; a mark past them does nothing.
    static constexpr int BossMarks = 5;
    static constexpr int MissedMarks = 4;
    // The mark that raises the row's event: the third won level of a group, the third miss.
    static constexpr int SignalMark = 3;

    /* SETTINGS — set in the scene */
    // The boss-count row: its direct children, in order, are the icons, each with an Image.
    platform::Ref<platform::Transform> panelCounts;
    platform::Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color solvedLevelColor{0.0f, 1.0f, 0.0f, 1.0f};
    // The missed-throw row, laid out like panelCounts.
    platform::Ref<platform::Transform> panelMissed;
    platform::Color missedColor{1.0f, 0.0f, 0.0f, 1.0f};
    platform::Color notMissed{0.0f, 0.0f, 0.0f, 1.0f};

    /* STATE */
    // The next icon of each row to mark, which is also the marks made since its last reset.
    int bossIconIndexToChange = 0;
    int missedIconIndexToChange = 0;

    /* OPERATIONS */
    void DecrementDisplayedBossCount();
    void DecrementDisplayedMissedCount();
    // Every active image in the row's subtree (the row's own included) back to unmarked.
    void ResetBossCnt();
    void ResetMissed();

    /* LIFECYCLE */
    void OnEnable() override;
    // Marks the levels already won in the current group of four, as a game resumed mid-group.
    void Start() override;

    static void Describe(platform::TypeInfo<GuiHelper>& t);

private:
    void OnSectionCompleted();
    void OnGameOver() { levelDecided_ = true; }
    void OnMissedKnife() { DecrementDisplayedMissedCount(); }
    void OnSectionStart();

    // Won or lost since the last level start.
    bool levelDecided_ = false;
};

} // namespace sky::ui
