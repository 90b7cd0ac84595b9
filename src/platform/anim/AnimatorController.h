// AnimatorController: the state machine an animator runs: named parameters (triggers and bools),
// states that each play a clip, transitions between them on those parameters (and optionally at
// the end of a clip), and the state to start in. Shared content: one controller serves every
// animator that names it (clones of a template share it), so nothing here changes at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/TypeInfo.h"

namespace sky::platform {

enum class AnimatorParameterType : std::uint8_t {
    // Holds true or false until set again.
    Bool,
    // Set by SetTrigger, cleared by the transition it fires (or by ResetTrigger).
    Trigger,
};

template <> struct EnumNames<AnimatorParameterType> {
    static constexpr EnumValue values[] = {{"Bool", 0}, {"Trigger", 1}};
};

enum class AnimatorConditionMode : std::uint8_t {
    // The bool is true, or the trigger is set.
    If,
    // The bool is false (not meaningful for triggers).
    IfNot,
};

template <> struct EnumNames<AnimatorConditionMode> {
    static constexpr EnumValue values[] = {{"If", 0}, {"IfNot", 1}};
};

struct AnimatorParameter {
    // The name the game hashes with Animator::StringToHash ("throw", "pulling").
    std::string name;
    // Trigger (consumed by the transition it fires) or bool (holds its value).
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    // A bool's value before anything sets it.
    bool defaultBool = false;

    static void Describe(TypeInfo<AnimatorParameter>& t);
};

struct AnimatorCondition {
    // A parameter declared by the controller.
    std::string parameter;
    // If (set / true) or IfNot (false); triggers take If only.
    AnimatorConditionMode mode = AnimatorConditionMode::If;

    static void Describe(TypeInfo<AnimatorCondition>& t);
};

// Taken when every condition holds (and, with an exit time, once the clip has played that far).
// Instant: the new state starts from its beginning in the frame the transition is taken.
struct AnimatorTransition {
    // Name of the state it leads to.
    std::string to;
    // All must hold; triggers among them are consumed when the transition is taken.
    std::vector<AnimatorCondition> conditions;
    // Wait for the clip to reach `exitTime` before the transition may be taken.
    bool hasExitTime = false;
    // Normalized clip time (1 = the clip's end, 2 = the end of a looping clip's second pass).
    float exitTime = 1.0f;
    // Any-state transitions only: whether one may restart the state already playing. Usually
    // true for trigger-driven ones; turn it off for bool-driven ones, which would otherwise
    // restart the state every frame.
    bool canTransitionToSelf = true;

    static void Describe(TypeInfo<AnimatorTransition>& t);
};

struct AnimatorState {
    // Unique within the controller; Play(name) and the transitions use it.
    std::string name;
    // What the state plays; a clip of length 0 plays nothing.
    AnimationClip clip;
    // Playback rate of the clip; usually 1.
    float speed = 1.0f;
    // Tried in order after the any-state transitions; the first that can be taken is.
    std::vector<AnimatorTransition> transitions;

    static void Describe(TypeInfo<AnimatorState>& t);
};

class AnimatorController {
public:
    // For messages and inspection.
    std::string name;
    // Every trigger and bool the game sets and the transitions test.
    std::vector<AnimatorParameter> parameters;
    // Names unique; the first is the default unless `defaultState` names another.
    std::vector<AnimatorState> states;
    // The state an animator starts in; empty for the first state.
    std::string defaultState;
    // Tried first, from whatever state is playing.
    std::vector<AnimatorTransition> anyStateTransitions;

    // Every mistake in the controller, one line each ("state \"Throw\": transition to \"Idel\":
    // no such state"). Animators skip what a mistake leaves meaningless and play the rest.
    [[nodiscard]] std::vector<std::string> Problems() const;

    static void Describe(TypeInfo<AnimatorController>& t);

private:
    friend class Animator;

    // NOTE: set by the first animator that reports this controller's problems, so a mistake in
    // a template's controller is logged once, not once per clone.
    mutable bool problemsReported_ = false;
};

} // namespace sky::platform
