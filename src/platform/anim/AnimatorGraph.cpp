/*
 * Flattens a controller into index-linked arrays. The constructor resolves parameters, then states
 * with their clips, then transitions, and this order matters because transitions look up both of
 * the others by name hash. Events, tracks, keys, transitions and conditions of all states share
 * one vector each, and an owner holds a first index and a count into it, so whatever belongs to
 * one owner must be appended in one unbroken run. Mistakes don't stop the build: the item is
 * dropped or repaired and a line is added to the problems list.
 */
#include "platform/anim/AnimatorGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/core/Maths.h"

namespace sky::platform {

namespace {

// Wraps a name for a problem line, so that an empty name still shows up as a pair of quotes.
std::string InQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

AnimatorGraph::AnimatorGraph(const AnimatorController& controller, std::vector<std::string>& problems) {
    AddParameters(controller, problems);
    AddStates(controller, problems);
    // Without states the default stays -1 and no transition is resolved, since none could have a
    // target. The parameters already added are kept.
    if (states_.empty()) {
        if (!controller.defaultState.empty()) {
            problems.push_back("default state " + InQuotes(controller.defaultState) +
                               ": there are no states");
        }
        return;
    }
    // The first state that survived checking is the fallback, both when no default is named and
    // when the named one is not found.
    defaultState_ = 0;
    if (!controller.defaultState.empty()) {
        const int found = FindState(Animator::StringToHash(controller.defaultState));
        if (found < 0) {
            problems.push_back("default state " + InQuotes(controller.defaultState) +
                               ": no such state; starting in " + InQuotes(states_[0].source->name));
        } else {
            defaultState_ = found;
        }
    }

    // Any-state transitions go in first, so they occupy indices 0 to the count - 1 and need no
    // stored first index.
    anyStateTransitionCount_ = AddTransitions(controller.anyStateTransitions, "any state", problems);
    // Runs only after every state is in place, because a transition may lead to a state listed
    // later. With 2 any-state transitions and 3 from the first state, that state gets first index
    // 2 and the second state gets 5.
    for (State& state : states_) {
        state.firstTransition = static_cast<int>(transitions_.size());
        state.transitionCount =
            AddTransitions(state.source->transitions, "state " + InQuotes(state.source->name), problems);
    }
}

// Linear search by hash; the names themselves are not compared, so two names with one hash count
// as the same parameter. AddParameters keeps the hashes unique, so there is at most one match.
int AnimatorGraph::FindParameter(int hash) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index counts the states that were kept, not the controller's list: if its first state has no
// name and is dropped, its second one is index 0 here.
int AnimatorGraph::FindState(int hash) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AnimatorGraph::AddParameters(const AnimatorController& controller, std::vector<std::string>& problems) {
    parameters_.reserve(controller.parameters.size());
    for (const AnimatorParameter& parameter : controller.parameters) {
        if (parameter.name.empty()) {
            problems.push_back("a parameter has no name");
            continue;
        }
        const int hash = Animator::StringToHash(parameter.name);
        // The lookup sees only parameters accepted so far, which is what makes the first of two
        // equal hashes win.
        if (FindParameter(hash) >= 0) {
            problems.push_back("parameter " + InQuotes(parameter.name) +
                               ": declared twice (or its name hashes like another's); the first counts");
            continue;
        }
        // The default counts only for a Bool; a parameter of another type starts false even if its
        // default flag is set.
        parameters_.push_back(
            {hash, parameter.type, parameter.type == AnimatorParameterType::Bool && parameter.defaultBool});
    }
}

void AnimatorGraph::AddStates(const AnimatorController& controller, std::vector<std::string>& problems) {
    states_.reserve(controller.states.size());
    for (const AnimatorState& state : controller.states) {
        if (state.name.empty()) {
            problems.push_back("a state has no name");
            continue;
        }
        const int hash = Animator::StringToHash(state.name);
        if (FindState(hash) >= 0) {
            problems.push_back("state " + InQuotes(state.name) +
                               ": declared twice (or its name hashes like another's); the first counts");
            continue;
        }
        // Value-initialised, so the transition range reads as empty until the constructor fills it
        // in.
        State resolved{};
        resolved.hash = hash;
        // Points into the controller's own state list, so that list must neither go away nor
        // reallocate while the graph is in use.
        resolved.source = &state;
        resolved.speed = state.speed;
        // Written as a negated comparison so that NaN, for which every comparison is false, is
        // caught too; the finite test adds infinity. Zero passes and is kept.
        if (!(state.speed >= 0.0f) || !std::isfinite(state.speed)) {
            problems.push_back("state " + InQuotes(state.name) + ": speed " + std::to_string(state.speed) +
                               " is not a rate of zero or more; playing at 1");
            resolved.speed = 1.0f;
        }
        AddClip(state, resolved, problems);
        states_.push_back(resolved);
    }
}

// Fills in the clip part of a state and appends its events, tracks and keys to the shared vectors.
// States must pass through here one at a time, or their ranges would interleave.
void AnimatorGraph::AddClip(const AnimatorState& state, State& resolved, std::vector<std::string>& problems) {
    const AnimationClip& clip = state.clip;
    const std::string where = "state " + InQuotes(state.name) + ": ";
    double length = clip.length;
    if (!(length >= 0.0) || !std::isfinite(length)) {
        problems.push_back(where + "clip length " + std::to_string(clip.length) +
                           " is not a time of zero or more; it plays no clip");
        length = 0.0;
    }
    resolved.length = length;
    // A loop of no length would pass its events infinitely often.
    resolved.loop = clip.loop && length > 0.0;

    // The range starts at the current end of the shared vector; the count is taken after the loop,
    // so skipped events leave no gap.
    resolved.firstEvent = static_cast<int>(events_.size());
    for (const AnimationEvent& event : clip.events) {
        double time = event.time;
        if (event.operation.empty()) {
            problems.push_back(where + "an event at " + std::to_string(event.time) + " s names no operation");
            continue;
        }
        // In a 2 s clip an event at 2.5 moves to 2 and one at -1 moves to 0. NaN and both
        // infinities also go to 0, because only a finite time past the end is pulled back to the
        // end. In a clip of length 0 every event ends up at 0.
        if (!std::isfinite(time) || time < 0.0 || time > length) {
            time = std::isfinite(time) && time > length ? length : 0.0;
            problems.push_back(where + "event " + InQuotes(event.operation) + " at " +
                               std::to_string(event.time) + " s lies outside the clip (0 to " +
                               std::to_string(length) + " s); it fires at " + std::to_string(time) + " s");
        }
        events_.push_back({time, &event});
    }
    // The sort that follows starts at this state's first event, so the ranges of earlier states
    // keep their order and their indices.
    resolved.eventCount = static_cast<int>(events_.size()) - resolved.firstEvent;
    // Stable, so events at the same time fire in the order the clip lists them.
    std::stable_sort(events_.begin() + resolved.firstEvent, events_.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });

    resolved.firstTrack = static_cast<int>(tracks_.size());
    for (const TransformTrack& track : clip.tracks) {
        const std::string trackWhere = where + "track " + InQuotes(track.path) + ": ";
        if (track.keys.empty()) {
            problems.push_back(trackWhere + "has no keys");
            continue;
        }
        // Only a key earlier than its predecessor fails the check; equal neighbouring times such
        // as 0, 0.5, 0.5, 1 pass.
        const bool ascending =
            std::is_sorted(track.keys.begin(), track.keys.end(),
                           [](const TransformKey& a, const TransformKey& b) { return a.time < b.time; });
        if (!ascending) {
            problems.push_back(trackWhere + "keys must ascend by time; the track is ignored");
            continue;
        }
        // Key times, positions and rotations are parallel arrays that grow together, so one first
        // index serves all three. If a track of 3 keys is followed by one of 2, they start at 0
        // and 3.
        Track resolvedTrack{&track, static_cast<int>(keyTimes_.size()), static_cast<int>(track.keys.size())};
        for (const TransformKey& key : track.keys) {
            keyTimes_.push_back(key.time);
            keyPositions_.push_back(key.position);
            keyRotations_.push_back(QuatFromEuler(key.rotation));
        }
        tracks_.push_back(resolvedTrack);
    }
    resolved.trackCount = static_cast<int>(tracks_.size()) - resolved.firstTrack;
}

// Each transition is checked in full before it is appended, so a rejected one leaves neither an
// entry nor conditions behind. The caller reads the vector's size beforehand to know where the run
// begins.
int AnimatorGraph::AddTransitions(const std::vector<AnimatorTransition>& transitions, const std::string& from,
                                  std::vector<std::string>& problems) {
    int added = 0;
    for (const AnimatorTransition& transition : transitions) {
        const std::string where = from + ": transition to " + InQuotes(transition.to) + ": ";
        const int to = FindState(Animator::StringToHash(transition.to));
        if (to < 0) {
            problems.push_back(where + "no such state; the transition is ignored");
            continue;
        }
        if (transition.conditions.empty() && !transition.hasExitTime) {
            problems.push_back(where + "has neither conditions nor an exit time, so it would be taken every "
                                       "frame; the transition is ignored");
            continue;
        }
        // Conditions are appended while they are still being checked; this remembers where to cut
        // back to if a later one turns out bad.
        const std::size_t conditionsBefore = conditions_.size();
        bool usable = true;
        for (const AnimatorCondition& condition : transition.conditions) {
            const int parameter = FindParameter(Animator::StringToHash(condition.parameter));
            if (parameter < 0) {
                problems.push_back(where + "condition on " + InQuotes(condition.parameter) +
                                   ": no such parameter; the transition is ignored");
                usable = false;
                break;
            }
            if (parameters_[parameter].type == AnimatorParameterType::Trigger &&
                condition.mode == AnimatorConditionMode::IfNot) {
                problems.push_back(where + "condition on trigger " + InQuotes(condition.parameter) +
                                   ": a trigger can only be waited for (If); the transition is ignored");
                usable = false;
                break;
            }
            conditions_.push_back({parameter, condition.mode});
        }
        if (!usable) {
            // Removes the conditions already added for this transition. Left in, they would stay
            // in the shared vector with no transition referring to them.
            conditions_.resize(conditionsBefore);
            continue;
        }
        // The value is checked only when an exit time is in use; otherwise it is copied as it
        // stands, with the flag false beside it.
        float exitTime = transition.exitTime;
        if (transition.hasExitTime && (!(exitTime >= 0.0f) || !std::isfinite(exitTime))) {
            problems.push_back(where + "exit time " + std::to_string(exitTime) +
                               " is not a normalized time of "
                               "zero or more; using 1 (the clip's end)");
            exitTime = 1.0f;
        }
        transitions_.push_back({to, static_cast<int>(conditionsBefore),
                                static_cast<int>(conditions_.size() - conditionsBefore),
                                transition.hasExitTime, exitTime, transition.canTransitionToSelf});
        ++added;
    }
    return added;
}

} // namespace sky::platform
