// The chainable timeline calls, each a guarded change to a sequence that has not started.
#include "platform/tween/SequenceSetup.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/tween/TweenSystem.h"

namespace sky::platform {

SequenceSetup& SequenceSetup::Append(TweenHandle tween) {
    system_.AppendTween(handle_, tween);
    return *this;
}

// Only `end` moves and no step is stored: after intervals of 0.5 and 0.25, the next callback is
// placed at 0.75.
SequenceSetup& SequenceSetup::AppendInterval(float seconds) {
    if (TimelineSlot* sequence = system_.Editable(handle_)) {
        // Written as a negated test so that NaN, which fails every comparison, is refused along
        // with negatives; zero passes.
        if (!(seconds >= 0.0f)) {
            Log::Error("TWEENS: an interval cannot be " + std::to_string(seconds) + " s; none added");
            return *this;
        }
        sequence->end += static_cast<double>(seconds);
    }
    return *this;
}

SequenceSetup& SequenceSetup::AppendCallback(TweenCallback action) {
    if (TimelineSlot* sequence = system_.Editable(handle_)) {
        // The empty handle marks the step as an action. `end` stays put, so whatever is appended
        // next starts at the same moment.
        sequence->steps.push_back({sequence->end, {}, std::move(action), false});
    }
    return *this;
}

SequenceSetup& SequenceSetup::SetDelay(float seconds) {
    if (TimelineSlot* sequence = system_.Editable(handle_)) {
        if (!(seconds >= 0.0f)) {
            Log::Error("TWEENS: a delay cannot be " + std::to_string(seconds) + " s; no delay used");
            // Falls through to the assignment, so a bad value also clears a delay set earlier.
            seconds = 0.0f;
        }
        sequence->delay = seconds;
    }
    return *this;
}

SequenceSetup& SequenceSetup::OnComplete(TweenCallback action) {
    if (TimelineSlot* sequence = system_.Find(handle_)) {
        // Replaces any earlier action, destroying its captures.
        sequence->onComplete = std::move(action);
    }
    return *this;
}

} // namespace sky::platform
