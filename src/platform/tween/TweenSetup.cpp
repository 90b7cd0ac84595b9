// The chainable set-up calls, each a guarded write into the tween's animation or timeline.
#include "platform/tween/TweenSetup.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

namespace sky::platform {

TweenSetup& TweenSetup::SetEase(Ease ease) {
    // Passing false lets Settable hand over a tween that is already in a sequence, where SetDelay
    // and SetLoops are refused.
    if (TimelineSlot* tween = system_.Settable(handle_, false)) {
        tween->animation.ease = ease;
    }
    return *this;
}

TweenSetup& TweenSetup::SetDelay(float seconds) {
    if (TimelineSlot* tween = system_.Settable(handle_, true)) {
        // Written as a negated comparison so that NaN, which fails every ordered comparison, is
        // caught along with negative delays.
        if (!(seconds >= 0.0f)) {
            Log::Error("TWEENS: a delay cannot be " + std::to_string(seconds) + " s; no delay used");
            seconds = 0.0f;
        }
        tween->animation.delay = seconds;
    }
    return *this;
}

TweenSetup& TweenSetup::SetLoops(int loops, LoopType type) {
    // AppendTween places a sequence's later steps by this tween's length at that moment, so a new
    // count is refused from then on.
    if (TimelineSlot* tween = system_.Settable(handle_, true)) {
        if (loops < 1 && loops != INFINITE_LOOPS) {
            Log::Error("TWEENS: loops must be 1 or more, or INFINITE_LOOPS, not " + std::to_string(loops) +
                       "; plays once");
            loops = 1;
        }
        tween->animation.loops = loops;
        tween->animation.loopType = type;
    }
    return *this;
}

TweenSetup& TweenSetup::OnComplete(TweenCallback action) {
    if (TimelineSlot* tween = system_.Settable(handle_, false)) {
        // The action is replaced, not added to: a second OnComplete call leaves only its own.
        tween->onComplete = std::move(action);
    }
    return *this;
}

} // namespace sky::platform
