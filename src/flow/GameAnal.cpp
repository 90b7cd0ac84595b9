/*
 * Turns two section events into analytics calls, keeping no state of its own between them.
 */
#include "flow/GameAnal.h"

#include "flow/GameEvents.h"
#include "flow/MyGameManager.h"
#include "platform/core/World.h"
#include "platform/services/Analytics.h"

namespace sky::flow {

using namespace platform;

void GameAnal::OnEnable() {
    Subscribe<&GameAnal::OnSectionStart>(GameEvents::SectionStart);
    Subscribe<&GameAnal::OnSectionCompleted>(GameEvents::SectionCompleted);
}

void GameAnal::OnSectionStart() {
    Analytics::Of(GetWorld()).LevelStart(MyGameManager::CurLevelNum);
}

void GameAnal::OnSectionCompleted() {
    // Both arguments are constants, so every completion is reported alike, whichever level was
    // played.
    Analytics::Of(GetWorld()).LevelFinish(true, 0.0f);
}

} // namespace sky::flow
