// The chainable set-up calls, each a guarded write into the tween's slot.
#include "platform/tween/TweenSetup.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

namespace sky::platform {

TweenSetup& TweenSetup::SetEase(Ease ease) {
    if (TweenSlot* tween = system_.Settable(handle_, false)) {
        tween->ease = ease;
    }
    return *this;
}

TweenSetup& TweenSetup::SetDelay(float seconds) {
    if (TweenSlot* tween = system_.Settable(handle_, true)) {
        if (!(seconds >= 0.0f)) {
            Log::Error("TWEENS: a delay cannot be " + std::to_string(seconds) + " s; no delay used");
            seconds = 0.0f;
        }
        tween->delay = seconds;
    }
    return *this;
}

TweenSetup& TweenSetup::SetLoops(int loops, LoopType type) {
    if (TweenSlot* tween = system_.Settable(handle_, true)) {
        if (loops < 1 && loops != INFINITE_LOOPS) {
            Log::Error("TWEENS: loops must be 1 or more, or INFINITE_LOOPS, not " + std::to_string(loops) +
                       "; plays once");
            loops = 1;
        }
        tween->loops = loops;
        tween->loopType = type;
    }
    return *this;
}

TweenSetup& TweenSetup::OnComplete(TweenCallback action) {
    if (TweenSlot* tween = system_.Settable(handle_, false)) {
        tween->onComplete = std::move(action);
    }
    return *this;
}

} // namespace sky::platform
