/*
 * Two flags carry a boss fight from its announcement to its win: each RESETCAM copies the due flag
 * into the playing flag, which alone gates the start actions and the clearing.
 */
#include "flow/BossLevelRhythm.h"

#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"

namespace sky::flow {

using namespace platform;

void BossLevelRhythm::OnEnable() {
    Subscribe<&BossLevelRhythm::OnBossFight>(GameEvents::BOSSFIGHT);
    Subscribe<&BossLevelRhythm::OnResetCam>(GameEvents::RESETCAM);
    Subscribe<&BossLevelRhythm::OnSectionStart>(GameEvents::SectionStart);
    Subscribe<&BossLevelRhythm::OnSectionCompleted>(GameEvents::SectionCompleted);
}

void BossLevelRhythm::OnResetCam() {
    // Copied, not consumed: bossLevelDue stays set, so the next RESETCAM after a loss marks the
    // level again.
    playingBossLevel = bossLevelDue;
    LevelSectionSpawner* spawner = LevelSectionSpawner::Instance();
    if (spawner != nullptr && playingBossLevel) {
        spawner->MarkBossLevel();
    }
}

void BossLevelRhythm::OnSectionStart() {
    if (playingBossLevel) {
        onBossLevelStart.Invoke();
    }
}

void BossLevelRhythm::OnSectionCompleted() {
    if (playingBossLevel) {
        // Both flags drop together; were bossLevelDue left set, the next RESETCAM would turn the
        // following level into another boss level.
        bossLevelDue = false;
        playingBossLevel = false;
    }
}

void BossLevelRhythm::Describe(TypeInfo<BossLevelRhythm>& t) {
    t.Field("onBossLevelStart", &BossLevelRhythm::onBossLevelStart);
    t.Field("bossLevelDue", &BossLevelRhythm::bossLevelDue);
    t.Field("playingBossLevel", &BossLevelRhythm::playingBossLevel);
}

} // namespace sky::flow
