/*
 * Runs a controller's state machine for one entity. Bind turns the controller into a graph plus
 * parallel arrays of parameter values, track targets and report flags; Advance then takes at most
 * one transition, moves state time on, fires the events passed and poses the tracks. The parameter
 * setters only write values for a later Advance to test, while Play and SetController switch state
 * at once. Events can call back into the animator, so entries_, which grows on each Enter and
 * Bind, tells the code after a call whether its state entry is still current.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimationSystem.h"
#include "platform/core/Action.h"
#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace sky::platform {

namespace {

// Tolerance on clip times, far below a frame and far above the round-off of summing frames, so
// an event at 0.5 s fires in the 30th frame of 1/60 s whichever way the sum rounds.
constexpr double TimeEpsilon = 1e-6;
// A frame that jumps over more passes of a looping clip than this fires only the last ones'
// events: a stall must not turn into thousands of calls.
constexpr std::int64_t MaxPassesPerAdvance = 64;

// Callers holding only a hash pass an empty name and get the number: id 7 gives #7, while a name
// comes back in double quotes.
std::string Label(int id, std::string_view name) {
    if (name.empty()) {
        return std::string("#").append(std::to_string(id));
    }
    std::string label;
    label.reserve(name.size() + 2);
    label.append(1, '"').append(name).append(1, '"');
    return label;
}

const char* TypeName(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool ? "bool" : "trigger";
}

} // namespace

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // Hash 0 stands for nothing playing, so it is refused before comparing; a name that happened
    // to hash to 0 would otherwise match an idle animator.
    return nameHash != 0 && nameHash == Animator::StringToHash(stateName);
}

/* PARAMETERS */

void Animator::SetTrigger(int id) {
    // A trigger is a flag, not a count: setting it twice before a transition takes it still fires
    // one transition.
    if (const int index = ParameterOfType(id, AnimatorParameterType::Trigger, {}); index >= 0) {
        values_[index] = 1;
    }
}

void Animator::SetTrigger(std::string_view name) {
    if (const int index = ParameterOfType(StringToHash(name), AnimatorParameterType::Trigger, name);
        index >= 0) {
        values_[index] = 1;
    }
}

void Animator::ResetTrigger(int id) {
    if (const int index = ParameterOfType(id, AnimatorParameterType::Trigger, {}); index >= 0) {
        values_[index] = 0;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const int index = ParameterOfType(StringToHash(name), AnimatorParameterType::Trigger, name);
        index >= 0) {
        values_[index] = 0;
    }
}

void Animator::SetBool(int id, bool value) {
    if (const int index = ParameterOfType(id, AnimatorParameterType::Bool, {}); index >= 0) {
        values_[index] = value ? 1 : 0;
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int index = ParameterOfType(StringToHash(name), AnimatorParameterType::Bool, name);
        index >= 0) {
        values_[index] = value ? 1 : 0;
    }
}

// Unlike the setters, this neither binds nor reports, so after `controller` is reassigned it
// answers from the old graph until something binds.
bool Animator::GetBool(int id) const {
    const int index = graph_.FindParameter(id);
    return index >= 0 && values_[index] != 0;
}

bool Animator::HasParameter(int id) const {
    return graph_.FindParameter(id) >= 0;
}

int Animator::ParameterOfType(int id, AnimatorParameterType type, std::string_view name) {
    // Binding first lets parameters be set before Awake, and makes the returned index fit the
    // values_ of the current controller.
    EnsureBound();
    const int index = graph_.FindParameter(id);
    if (index < 0) {
        ReportOnce(id, bound_ ? "has no parameter " + Label(id, name)
                              : "has no controller; parameter " + Label(id, name) + " is ignored");
        return -1;
    }
    if (const AnimatorParameterType actual = graph_.Parameters()[index].type; actual != type) {
        ReportOnce(id, "parameter " + Label(id, name) + " is a " + TypeName(actual) + ", not a " +
                           TypeName(type));
        return -1;
    }
    return index;
}

void Animator::ReportOnce(int id, const std::string& text) {
    // One message per id, even if different calls fail for different reasons. Bind empties the
    // list, so a new controller is reported on afresh.
    if (std::find(reportedIds_.begin(), reportedIds_.end(), id) != reportedIds_.end()) {
        return;
    }
    reportedIds_.push_back(id);
    Log::Warning("ANIMATOR: [" + GetName() + "] " + text);
}

/* PLAYBACK */

void Animator::Play(std::string_view stateName) {
    EnsureBound();
    const int state = graph_.FindState(StringToHash(stateName));
    if (state < 0) {
        Log::Warning("ANIMATOR: [" + GetName() + "] has no state \"" + std::string(stateName) + "\" to play");
        return;
    }
    // Runs even if this state is already playing, which restarts its clip and makes its events at
    // time 0 due again.
    Enter(state);
}

void Animator::Play(int stateHash) {
    EnsureBound();
    const int state = graph_.FindState(stateHash);
    if (state < 0) {
        Log::Warning("ANIMATOR: [" + GetName() + "] has no state #" + std::to_string(stateHash) + " to play");
        return;
    }
    Enter(state);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (state_ < 0) {
        return {};
    }
    const AnimatorGraph::State& state = graph_.States()[state_];
    return {state.hash, static_cast<float>(state.length), GetNormalizedTime(), state.loop};
}

const std::string& Animator::GetCurrentStateName() const {
    // Static, so there is a string to refer to when nothing plays. A state's name belongs to the
    // bound controller and lasts only as long as that does.
    static const std::string none;
    return state_ < 0 ? none : graph_.States()[state_].source->name;
}

float Animator::GetCurrentClipLength() const {
    return state_ < 0 ? 0.0f : static_cast<float>(graph_.States()[state_].length);
}

float Animator::GetNormalizedTime() const {
    if (state_ < 0) {
        return 0.0f;
    }
    const double length = graph_.States()[state_].length;
    // State time 3 in a 2 s clip gives 1.5; a state without a clip stays at 0 however long it
    // plays.
    return length > 0.0 ? static_cast<float>(stateTime_ / length) : 0.0f;
}

void Animator::SetController(std::shared_ptr<AnimatorController> newController) {
    controller = std::move(newController);
    // Binds unconditionally, so passing the controller already in use still resets parameters and
    // playback; EnsureBound would see no change and do nothing.
    Bind();
}

/* FRAME */

void Animator::Advance(float seconds) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    EnsureBound();
    if (state_ < 0) {
        return;
    }
    // Comes before the time step, so a state entered here plays this frame's seconds and fires its
    // first events in the same call. The state is looked up afterwards because this may change it.
    TryTransition();

    const AnimatorGraph::State& state = graph_.States()[state_];
    // A speed that is negative, zero or not finite gives rate 0, so state time stands still and
    // never runs backwards.
    const double rate = std::isfinite(speed) && speed > 0.0f ? static_cast<double>(speed) * state.speed : 0.0;
    const double step = std::isfinite(seconds) && seconds > 0.0f ? seconds * rate : 0.0;
    const double from = stateTime_;
    const bool fromStart = atStateStart_;
    // Moved on before the events run, so an event reading the normalized time sees its own moment.
    stateTime_ = from + step;
    // Cleared before the events run, because an event that calls Play sets it again through Enter,
    // and that value must survive.
    atStateStart_ = false;
    // Read after TryTransition, so only a switch made by an event counts as a change.
    const std::uint32_t entry = entries_;
    FireEvents(from, stateTime_, fromStart);
    // An event may have disabled the animator or switched its state; a new state poses itself
    // when it next advances.
    if (entries_ == entry && IsActiveAndEnabled()) {
        ApplyTracks();
    }
}

// Only tests; triggers are cleared once TryTransition has chosen, so a refused transition uses
// none up. Exit time is measured over total state time: in a 2 s clip with exitTime 1.5, 2.9 s
// (1.45) still waits and 3 s passes.
bool Animator::CanTake(const AnimatorGraph::Transition& transition) const {
    if (transition.hasExitTime) {
        const double length = graph_.States()[state_].length;
        // A state without a clip has nothing to wait for.
        if (length > 0.0 && (stateTime_ + TimeEpsilon) / length < transition.exitTime) {
            return false;
        }
    }
    const auto& conditions = graph_.Conditions();
    for (int i = 0; i < transition.conditionCount; ++i) {
        const AnimatorGraph::Condition& condition = conditions[transition.firstCondition + i];
        const bool set = values_[condition.parameter] != 0;
        // If needs a set value, IfNot a clear one. With no conditions the loop is skipped, so the
        // exit time alone decides, or nothing holds the transition back.
        if (set != (condition.mode == AnimatorConditionMode::If)) {
            return false;
        }
    }
    return true;
}

void Animator::TryTransition() {
    const auto& transitions = graph_.Transitions();
    const AnimatorGraph::Transition* taken = nullptr;
    // Any-state transitions fill the front of the shared list; each state's own form a run from
    // firstTransition. Both loops stop at the first match, so list order is priority.
    for (int i = 0; i < graph_.AnyStateTransitionCount() && !taken; ++i) {
        const AnimatorGraph::Transition& transition = transitions[i];
        if ((transition.to != state_ || transition.canTransitionToSelf) && CanTake(transition)) {
            taken = &transition;
        }
    }
    const AnimatorGraph::State& state = graph_.States()[state_];
    for (int i = 0; i < state.transitionCount && !taken; ++i) {
        const AnimatorGraph::Transition& transition = transitions[state.firstTransition + i];
        if (CanTake(transition)) {
            taken = &transition;
        }
    }
    if (!taken) {
        return;
    }
    // Only the taken transition's triggers are consumed; others stay set for a later frame, and
    // bools keep their values.
    for (int i = 0; i < taken->conditionCount; ++i) {
        const int parameter = graph_.Conditions()[taken->firstCondition + i].parameter;
        if (graph_.Parameters()[parameter].type == AnimatorParameterType::Trigger) {
            values_[parameter] = 0;
        }
    }
    Enter(taken->to);
}

void Animator::FireEvents(double from, double to, bool fromStart) {
    // A copy: an event may rebind the controller, which rebuilds the graph.
    const AnimatorGraph::State state = graph_.States()[state_];
    if (state.eventCount == 0) {
        return;
    }
    const std::uint32_t entry = entries_;
    // Both ends shift by the same tolerance, so one frame's high is the next frame's low and no
    // event is repeated or lost between them. If the sum reaches 0.4999999, an event at 0.5 fires
    // now (high is 0.5000009) and is skipped next frame as not above low.
    const double low = from + TimeEpsilon;
    const double high = to + TimeEpsilon;
    std::int64_t firstPass = 0;
    std::int64_t lastPass = 0;
    if (state.loop) {
        // Passes count from 0, and a clip that does not loop has only pass 0. In a 1 s loop going
        // from 0.9 to 1.3, an event at 0.25 is skipped in pass 0 and fires in pass 1, at 1.25. The
        // divisions need a looping state's length to be above 0.
        firstPass = fromStart ? 0 : static_cast<std::int64_t>(std::floor(low / state.length));
        lastPass = static_cast<std::int64_t>(std::floor(high / state.length));
        // A 25 s step from the start of a 0.25 s loop spans passes 0 to 100; this keeps 37 to 100,
        // the last 64.
        firstPass = std::max(firstPass, lastPass - MaxPassesPerAdvance + 1);
    }
    for (std::int64_t pass = firstPass; pass <= lastPass; ++pass) {
        const double passStart = static_cast<double>(pass) * state.length;
        for (int i = 0; i < state.eventCount; ++i) {
            const int index = state.firstEvent + i;
            const AnimatorGraph::Event& event = graph_.Events()[index];
            const double at = passStart + event.time;
            // Stopping here relies on the graph holding a state's events in ascending time.
            if (at > high) {
                break;
            }
            if (!fromStart && at <= low) {
                continue;
            }
            const int ran = InvokeOnComponents(GetEntity(), event.source->operation, event.source->argument);
            // If something ran, it may have rebuilt the graph, so neither the event nor its flag
            // is touched in that case. The flag keeps a looping clip from logging the same event
            // on every pass.
            if (ran == 0 && eventReported_[index] == 0) {
                eventReported_[index] = 1;
                Log::Error("ANIMATOR: [" + GetName() + "] state \"" + state.source->name +
                           "\": no component of the entity ran \"" + event.source->operation +
                           "\" for the event at " + std::to_string(event.time) + " s");
            }
            // Must come before graph_ is read again, as the indexes may belong to an old graph.
            // Comparing entries_ also catches a restart of the same state, which state_ would not
            // show.
            if (entries_ != entry || !IsActiveAndEnabled()) {
                return;
            }
        }
    }
}

void Animator::ApplyTracks() {
    const AnimatorGraph::State& state = graph_.States()[state_];
    if (state.trackCount == 0) {
        return;
    }
    // At 2.5 s a 1 s looping clip is posed at 0.5; one that does not loop holds its end pose.
    const double clipTime =
        state.loop ? std::fmod(stateTime_, state.length) : std::min(stateTime_, state.length);
    const auto time = static_cast<float>(clipTime);
    for (int i = 0; i < state.trackCount; ++i) {
        const int trackIndex = state.firstTrack + i;
        // Null for a track whose path found no entity at binding; the other tracks still pose.
        Transform* target = trackTargets_[trackIndex].Get();
        if (target == nullptr) {
            continue;
        }
        const AnimatorGraph::Track& track = graph_.Tracks()[trackIndex];
        // The last key at or before `time`, and the one after it (the same at either end).
        int before = track.firstKey;
        const int last = track.firstKey + track.keyCount - 1;
        while (before < last && graph_.KeyTime(before + 1) <= time) {
            ++before;
        }
        const int after = std::min(before + 1, last);
        float blend = 0.0f;
        // Between keys at 1 and 2 s, time 1.25 blends 0.25. Before the first key the time test
        // leaves 0, and at the last key both indexes are equal, so the ends hold their pose. The
        // walk above stops only when the next key is later than `time`, so the divisor is never 0.
        if (after != before && time > graph_.KeyTime(before)) {
            blend = (time - graph_.KeyTime(before)) / (graph_.KeyTime(after) - graph_.KeyTime(before));
        }
        if (track.source->animatePosition) {
            target->SetLocalPosition(glm::mix(graph_.KeyPosition(before), graph_.KeyPosition(after), blend));
        }
        if (track.source->animateRotation) {
            target->SetLocalRotation(
                glm::slerp(graph_.KeyRotation(before), graph_.KeyRotation(after), blend));
        }
    }
}

/* BINDING */

void Animator::EnsureBound() {
    // Comparing pointers notices a controller assigned straight to the public field, but not edits
    // inside the same controller. The flag makes the first call bind even when both pointers are
    // null.
    if (!bindAttempted_ || bound_.get() != controller.get()) {
        Bind();
    }
}

void Animator::Bind() {
    bindAttempted_ = true;
    bound_ = controller;
    // Everything tied to the old graph is dropped first, so without a controller the animator is
    // left with no state and Advance returns early.
    graph_ = AnimatorGraph();
    values_.clear();
    trackTargets_.clear();
    eventReported_.clear();
    reportedIds_.clear();
    state_ = -1;
    stateTime_ = 0.0;
    atStateStart_ = false;
    // Counted here too, so an event that removes the controller also stops the old state's
    // remaining events.
    ++entries_;
    if (!bound_) {
        return;
    }

    std::vector<std::string> problems;
    graph_ = AnimatorGraph(*bound_, problems);
    // The flag sits on the shared controller, so of all the animators using it only the first to
    // find problems logs them.
    if (!problems.empty() && !bound_->problemsReported_) {
        bound_->problemsReported_ = true;
        for (const std::string& problem : problems) {
            Log::Error("ANIMATOR: [" + GetName() + "] controller \"" + bound_->name + "\": " + problem);
        }
    }

    // values_, eventReported_ and trackTargets_ are indexed like the graph's parameters, events
    // and tracks, so each needs exactly one entry per item.
    values_.reserve(graph_.Parameters().size());
    for (const AnimatorGraph::Parameter& parameter : graph_.Parameters()) {
        values_.push_back(parameter.defaultValue ? 1 : 0);
    }
    eventReported_.assign(graph_.Events().size(), 0);
    trackTargets_.reserve(graph_.Tracks().size());
    for (const AnimatorGraph::Track& track : graph_.Tracks()) {
        Entity* target = track.source->path.empty() ? &GetEntity() : GetEntity().Find(track.source->path);
        if (target == nullptr) {
            Log::Warning("ANIMATOR: [" + GetName() + "] track \"" + track.source->path +
                         "\": no such entity below the animator; the track is skipped");
        }
        // A missing entity still gets a null entry; leaving it out would shift later targets onto
        // the wrong tracks.
        trackTargets_.emplace_back(target ? &target->GetTransform() : nullptr);
    }
    // Entered last, when the arrays match the graph. Without a default state, state_ stays -1 and
    // nothing plays until Play succeeds.
    if (graph_.DefaultState() >= 0) {
        Enter(graph_.DefaultState());
    }
}

// Only resets the clock and marks the entry: parameters keep their values, and events and poses
// wait for Advance.
void Animator::Enter(int state) {
    state_ = state;
    stateTime_ = 0.0;
    atStateStart_ = true;
    ++entries_;
}

/* LIFECYCLE */

void Animator::Awake() {
    EnsureBound();
}

void Animator::OnEnable() {
    // Enabling does not touch state or time, so an animator that was disabled resumes where it
    // stopped.
    AnimationSystem::Of(GetWorld()).Add(*this);
}

void Animator::OnDisable() {
    // Uses GetSystem, not Of, so that disabling an animator never adds a system to the world.
    if (AnimationSystem* system = GetWorld().GetSystem<AnimationSystem>()) {
        system->Remove(*this);
    }
}

void Animator::Describe(TypeInfo<Animator>& t) {
    using ByName = void (Animator::*)(std::string_view);
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    // These operations are overloaded on hash and name; the cast picks the by-name version to
    // register.
    t.Operation("SetTrigger", static_cast<ByName>(&Animator::SetTrigger));
    t.Operation("ResetTrigger", static_cast<ByName>(&Animator::ResetTrigger));
    t.Operation("Play", static_cast<ByName>(&Animator::Play));
}

} // namespace sky::platform
