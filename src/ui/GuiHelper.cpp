#include "ui/GuiHelper.h"

#include "flow/GameEvents.h"
#include "flow/LevelIndex.h"
#include "platform/core/Entity.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/events/GameEvent.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"

namespace sky::ui {

using namespace platform;
namespace Events = flow::GameEvents;

namespace {

// Levels in a group; the boss fight comes with the third win of each.
constexpr int GroupLevels = 4;
// How an icon swells when it is marked: a tenth past its scale, swinging back elastically.
constexpr float PunchGrowth = 1.1f;
constexpr float BossPunchSeconds = 0.3f;
constexpr float MissedPunchSeconds = 0.5f;
constexpr int PunchVibrato = 10;
constexpr float PunchElasticity = 1.0f;

// Colours the icon at `index` in `row` and punches it. A row without that icon, or an icon
// without an image, shows nothing of the mark; the caller has counted it all the same.
void MarkIcon(World& world, const Ref<Transform>& row, int index, Color color, float punchSeconds) {
    const Transform* panel = row.Get();
    if (panel == nullptr || static_cast<std::size_t>(index) >= panel->GetChildCount()) {
        return;
    }
    Transform& icon = panel->GetChild(static_cast<std::size_t>(index));
    Image* image = icon.GetEntity().GetComponent<Image>();
    if (image == nullptr) {
        return;
    }
    image->color = color;
    TweenSystem::Of(world).PunchScale(icon, icon.GetLocalScale() * PunchGrowth, punchSeconds, PunchVibrato,
                                      PunchElasticity);
}

void ResetRow(const Ref<Transform>& row, Color color) {
    const Transform* panel = row.Get();
    if (panel == nullptr) {
        return;
    }
    for (Image* image : panel->GetEntity().GetComponentsInChildren<Image>()) {
        image->color = color;
    }
}

} // namespace

void GuiHelper::DecrementDisplayedBossCount() {
    if (bossIconIndexToChange >= BossMarks) {
        return;
    }
    const int index = bossIconIndexToChange++;
    MarkIcon(GetWorld(), panelCounts, index, solvedLevelColor, BossPunchSeconds);
    if (bossIconIndexToChange == SignalMark) {
        RaiseGameEvent(GetWorld().Events(), Events::BOSSFIGHT);
    }
}

void GuiHelper::DecrementDisplayedMissedCount() {
    if (missedIconIndexToChange >= MissedMarks) {
        return;
    }
    const int index = missedIconIndexToChange++;
    MarkIcon(GetWorld(), panelMissed, index, missedColor, MissedPunchSeconds);
    if (missedIconIndexToChange == SignalMark && !levelDecided_) {
        RaiseGameEvent(GetWorld().Events(), Events::GameOver);
    }
}

void GuiHelper::ResetBossCnt() {
    ResetRow(panelCounts, startColor);
    bossIconIndexToChange = 0;
}

void GuiHelper::ResetMissed() {
    ResetRow(panelMissed, notMissed);
    missedIconIndexToChange = 0;
}

void GuiHelper::OnEnable() {
    Subscribe<&GuiHelper::OnSectionCompleted>(Events::SectionCompleted);
    Subscribe<&GuiHelper::OnGameOver>(Events::GameOver);
    Subscribe<&GuiHelper::OnMissedKnife>(Events::MissedKnife);
    Subscribe<&GuiHelper::OnSectionStart>(Events::SectionStart);
}

void GuiHelper::Start() {
    // C++'s remainder keeps the level number's sign, so a negative count marks nothing.
    const int wonInGroup = flow::CurrentLevelIndex % GroupLevels;
    for (int mark = 0; mark < wonInGroup; ++mark) {
        DecrementDisplayedBossCount();
    }
}

void GuiHelper::OnSectionCompleted() {
    levelDecided_ = true;
    DecrementDisplayedBossCount();
}

void GuiHelper::OnSectionStart() {
    levelDecided_ = false;
    // The fourth level of a group is played with three marks; the row clears after its win.
    if (bossIconIndexToChange > SignalMark) {
        ResetBossCnt();
    }
    ResetMissed();
}

void GuiHelper::Describe(TypeInfo<GuiHelper>& t) {
    t.Field("panelCounts", &GuiHelper::panelCounts);
    t.Field("startColor", &GuiHelper::startColor);
    t.Field("solvedLevelColor", &GuiHelper::solvedLevelColor);
    t.Field("panelMissed", &GuiHelper::panelMissed);
    t.Field("missedColor", &GuiHelper::missedColor);
    t.Field("notMissed", &GuiHelper::notMissed);
    t.Field("bossIconIndexToChange", &GuiHelper::bossIconIndexToChange);
    t.Field("missedIconIndexToChange", &GuiHelper::missedIconIndexToChange);
    t.Operation("DecrementDisplayedBossCount", &GuiHelper::DecrementDisplayedBossCount);
    t.Operation("DecrementDisplayedMissedCount", &GuiHelper::DecrementDisplayedMissedCount);
    t.Operation("ResetBossCnt", &GuiHelper::ResetBossCnt);
    t.Operation("ResetMissed", &GuiHelper::ResetMissed);
}

} // namespace sky::ui
