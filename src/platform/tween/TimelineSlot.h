// TimelineSlot: the record behind a TweenHandle or a SequenceHandle. Every running tween and
// sequence is a timeline of steps played one after the other on one clock: a sequence's steps
// are the tweens, intervals and actions appended to it; a tween is a timeline of one step, its
// own animation. Bookkeeping of the tween system; game code only ever holds handles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/tween/TweenCallbacks.h"
#include "platform/tween/TweenHandle.h"

namespace sky::platform {

struct TimelineStep {
    // Seconds from the timeline's start (after its delay) at which the step begins.
    double start = 0.0;
    // The tween played here: one appended to a sequence, or a tween's own animation (its own
    // handle). Null for an action.
    TweenHandle tween;
    // An action run once when the timeline reaches `start`.
    TweenCallback action;
    // Played to its end, run, or found gone.
    bool done = false;
};

struct TimelineSlot {
    /* IDENTITY */
    // Its place in the system's slots; handles carry it plus one.
    std::uint32_t index = 0;
    // Changes every time the slot is given up, so older handles stop resolving.
    std::uint32_t generation = 1;
    bool inUse = false;
    // A tween (its one step plays `animation`), or else a sequence.
    bool isTween = false;
    // A tween appended to a sequence: the sequence's timeline plays it, not its own clock.
    bool inSequence = false;
    // The transform a tween moves, or the owner of a value tween or sequence; once it is gone
    // the timeline stops.
    Ref<Object> target;

    /* CLOCK */
    // Game time when it was made; its clock (delay included) runs from there.
    double startTime = 0.0;
    // Seconds before the first step (a tween's own delay is its animation's).
    float delay = 0.0f;
    // Where the next appended step goes: the end of the last tween or interval placed on it.
    // The timeline ends once every step has ended and its clock has passed this; a tween's own
    // timeline leaves it at 0, so it ends with its animation.
    double end = 0.0;
    // Has had its first update: a sequence can no longer change.
    bool begun = false;

    /* STEPS — in the order appended, so their starts never decrease */
    std::vector<TimelineStep> steps;
    // A sequence's steps live in storage it borrows from the system; this is which.
    std::uint32_t stepStorage = 0;
    // Runs once after the last step has ended.
    TweenCallback onComplete;

    // Where it sits in the system's playing list while its own clock plays it.
    std::uint32_t playingSlot = 0;

    TweenAnimation animation;
};

} // namespace sky::platform
