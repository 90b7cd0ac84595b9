// SequenceSetup: builds a sequence's timeline in the statement that makes it. Items play one
// after the other in the order appended; the sequence starts at the tween system's next update
// (actions at its very start run then, not while building). Keep the SequenceHandle it
// converts to, not the setup itself.
#pragma once

#include "platform/tween/TweenCallbacks.h"
#include "platform/tween/TweenHandle.h"

namespace sky::platform {

class TweenSystem;

class SequenceSetup {
public:
    SequenceSetup(TweenSystem& system, SequenceHandle handle) : system_(system), handle_(handle) {}

    // Places a tween at the end of the timeline; from then on the sequence plays it (its
    // delay and rounds included). The tween must not have started yet, must have a loop
    // count, and must not be in another sequence; otherwise it is left to play on its own and
    // an error is logged.
    SequenceSetup& Append(TweenHandle tween);
    // Lengthens the timeline by `seconds` of nothing.
    SequenceSetup& AppendInterval(float seconds);
    // An action at the current end of the timeline; actions at the same moment run in the
    // order appended.
    SequenceSetup& AppendCallback(TweenCallback action);
    // Seconds before the timeline starts.
    SequenceSetup& SetDelay(float seconds);
    // Runs once when the whole timeline has played. Never runs for a sequence that is killed
    // without completing or whose owner is destroyed.
    SequenceSetup& OnComplete(TweenCallback action);

    [[nodiscard]] SequenceHandle Handle() const { return handle_; }
    operator SequenceHandle() const { return handle_; }

private:
    TweenSystem& system_;
    SequenceHandle handle_;
};

} // namespace sky::platform
