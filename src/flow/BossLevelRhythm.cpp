#include "flow/BossLevelRhythm.h"

#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/MyGameManager.h"

namespace sky::flow {

using namespace platform;

bool BossLevelRhythm::IsBossLevel(int levelIndex) const {
    return everyNthLevel > 0 && (levelIndex + 1) % everyNthLevel == 0;
}

void BossLevelRhythm::Awake() {
    // The manager has read the stored level count at its own creation, before any Awake here
    // that comes later in the scene.
    levelReached = MyGameManager::CurLevelNum;
}

void BossLevelRhythm::OnEnable() {
    Subscribe<&BossLevelRhythm::OnResetCam>(GameEvents::RESETCAM);
    Subscribe<&BossLevelRhythm::OnSectionCompleted>(GameEvents::SectionCompleted);
}

void BossLevelRhythm::OnResetCam() {
    LevelSectionSpawner* spawner = LevelSectionSpawner::Instance();
    if (spawner != nullptr && IsBossLevel(levelReached)) {
        spawner->MarkBossLevel();
    }
}

void BossLevelRhythm::Describe(TypeInfo<BossLevelRhythm>& t) {
    t.Field("everyNthLevel", &BossLevelRhythm::everyNthLevel);
}

} // namespace sky::flow
