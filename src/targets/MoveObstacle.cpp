// One cycle of a looping obstacle lasts delayStart + moveTime + delayEnd + moveTime seconds; each
// leg's completion starts the next, so the legs never overlap. The tweens belong to the transform,
// so a leg may end after this component is gone: the next leg is then simply not started.
#include "targets/MoveObstacle.h"

#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"

namespace sky::targets {

void MoveObstacle::Start() {
    localTrans = &GetTransform();
    startPos = GetTransform().GetLocalPosition();
    MoveOut();
}

void MoveObstacle::MoveOut() {
    platform::TweenSystem& tweens = platform::TweenSystem::Of(GetWorld());
    if (!loop) {
        tweens.LocalMove(GetTransform(), moveTo, moveTime);
        return;
    }
    tweens.LocalMove(GetTransform(), moveTo, moveTime)
        .SetDelay(delayStart)
        .SetEase(easeFun)
        .OnComplete([self = platform::Ref<MoveObstacle>(this)] {
            if (MoveObstacle* obstacle = self.Get()) {
                obstacle->MoveBack();
            }
        });
}

void MoveObstacle::MoveBack() {
    platform::TweenSystem::Of(GetWorld())
        .LocalMove(GetTransform(), startPos, moveTime)
        .SetDelay(delayEnd)
        .SetEase(easeFun)
        .OnComplete([self = platform::Ref<MoveObstacle>(this)] {
            if (MoveObstacle* obstacle = self.Get()) {
                obstacle->MoveOut();
            }
        });
}

void MoveObstacle::Describe(platform::TypeInfo<MoveObstacle>& t) {
    t.Field("moveTo", &MoveObstacle::moveTo);
    t.Field("moveTime", &MoveObstacle::moveTime);
    t.Field("easeFun", &MoveObstacle::easeFun);
    t.Field("loop", &MoveObstacle::loop);
    t.Field("delayStart", &MoveObstacle::delayStart);
    t.Field("delayEnd", &MoveObstacle::delayEnd);
}

} // namespace sky::targets
