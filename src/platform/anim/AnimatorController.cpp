/*
 * Describes a controller and its nested records field by field, and lists a controller's mistakes.
 * The list comes from building a throwaway AnimatorGraph with the same constructor Animator::Bind
 * uses, so the check and the running animator judge a controller alike. Transitions name their
 * target states and conditions their parameters as text here; the graph is what turns them into
 * indexes.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/anim/AnimatorGraph.h"

namespace sky::platform {

std::vector<std::string> AnimatorController::Problems() const {
    // Stays empty if the graph has nothing to report. Each call builds anew and leaves
    // problemsReported_ alone, so asking here does not silence an animator's log.
    std::vector<std::string> problems;
    // Resolving is checking: whatever the graph drops or repairs is a problem.
    (void)AnimatorGraph(*this, problems);
    return problems;
}

void AnimatorParameter::Describe(TypeInfo<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name);
    t.Field("type", &AnimatorParameter::type);
    t.Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::Describe(TypeInfo<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter);
    t.Field("mode", &AnimatorCondition::mode);
}

void AnimatorTransition::Describe(TypeInfo<AnimatorTransition>& t) {
    t.Field("to", &AnimatorTransition::to);
    t.Field("conditions", &AnimatorTransition::conditions);
    t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    t.Field("exitTime", &AnimatorTransition::exitTime);
    t.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorState::Describe(TypeInfo<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("clip", &AnimatorState::clip);
    t.Field("speed", &AnimatorState::speed);
    t.Field("transitions", &AnimatorState::transitions);
}

void AnimatorController::Describe(TypeInfo<AnimatorController>& t) {
    t.Field("name", &AnimatorController::name);
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("states", &AnimatorController::states);
    t.Field("defaultState", &AnimatorController::defaultState);
    t.Field("anyStateTransitions", &AnimatorController::anyStateTransitions);
}

} // namespace sky::platform
