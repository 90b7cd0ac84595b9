// TweenSetup: what every tween maker returns, for finishing the tween's set-up in the same
// statement (ease, delay, loops, completion action). Keep the TweenHandle it converts to, not
// the setup itself: the setup refers to the system and is meant to be a temporary.
#pragma once

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenCallbacks.h"
#include "platform/tween/TweenHandle.h"

namespace sky::platform {

class TweenSystem;

class TweenSetup {
public:
    TweenSetup(TweenSystem& system, TweenHandle handle) : system_(system), handle_(handle) {}

    // Each does nothing on a tween that has already ended (or was never made: a null handle).
    TweenSetup& SetEase(Ease ease);
    // Seconds of game time before the tween starts; its start values are read only then.
    // Waits once, before the first round, not between rounds.
    TweenSetup& SetDelay(float seconds);
    // Rounds to play (1 = once), or INFINITE_LOOPS. A tween in a sequence needs a count.
    TweenSetup& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs once after the last round has been written. Never runs for a tween that is killed
    // without completing or whose target is destroyed.
    TweenSetup& OnComplete(TweenCallback action);

    [[nodiscard]] TweenHandle Handle() const { return handle_; }
    operator TweenHandle() const { return handle_; }

private:
    TweenSystem& system_;
    TweenHandle handle_;
};

} // namespace sky::platform
