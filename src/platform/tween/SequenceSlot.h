// SequenceSlot: the record behind a SequenceHandle, one timeline of tweens, intervals and
// actions played one after the other. Bookkeeping of the tween system.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/tween/TweenCallbacks.h"
#include "platform/tween/TweenHandle.h"

namespace sky::platform {

struct SequenceItem {
    // Seconds from the sequence's start (after its delay) at which the item begins.
    double start = 0.0;
    // A tween placed on the timeline (null for an action).
    TweenHandle tween;
    // An action run once when the timeline reaches `start`.
    TweenCallback action;
    // Played to its end, run, or found gone.
    bool done = false;
};

struct SequenceSlot {
    // Changes every time the slot is given up, so older handles stop resolving.
    std::uint32_t generation = 1;
    bool inUse = false;
    // The object whose destruction ends the sequence (usually the component that built it,
    // since its actions use that component).
    Ref<Object> owner;
    // Game time when the sequence was made; its clock runs from there.
    double startTime = 0.0;
    // Seconds before the timeline starts.
    float delay = 0.0f;
    // Seconds to the end of the last item or interval.
    double length = 0.0;
    // Has had its first update: its timeline can no longer change.
    bool started = false;
    // In the order appended, so their starts never decrease.
    std::vector<SequenceItem> items;
    TweenCallback onComplete;
};

} // namespace sky::platform
