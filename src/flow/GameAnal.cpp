#include "flow/GameAnal.h"

#include "flow/GameEvents.h"
#include "flow/MyGameManager.h"
#include "platform/core/World.h"
#include "platform/services/Analytics.h"

namespace sky::flow {

using namespace platform;

void GameAnal::OnEnable() {
    Subscribe<GameEvent>(*this);
}

void GameAnal::OnEvent(const GameEvent& event) {
    if (event.EventName == GameEvents::SectionStart) {
        Analytics::Of(GetWorld()).LevelStart(MyGameManager::CurLevelNum);
    } else if (event.EventName == GameEvents::SectionCompleted) {
        Analytics::Of(GetWorld()).LevelFinish(true, 0.0f);
    }
}

} // namespace sky::flow
