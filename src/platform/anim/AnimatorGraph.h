// AnimatorGraph: a controller resolved once for fast playback: parameters, states and
// transitions by index instead of by name, events sorted by time, key rotations as quaternions,
// and every mistake dropped with a line saying why. An animator builds one when it binds a
// controller (the only time it allocates) and reads it every frame without any name lookup.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/AnimatorController.h"

namespace sky::platform {

class AnimatorGraph {
public:
    // Hashes may collide between states and parameters; they are looked up separately.
    struct Parameter {
        int hash;
        AnimatorParameterType type;
        bool defaultValue;
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
    };
    struct Transition {
        int to;
        int firstCondition;
        int conditionCount;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };
    struct Event {
        // Seconds from the clip's start, within 0..length.
        double time;
        // Points into the controller, which the animator keeps alive beside the graph.
        const AnimationEvent* source;
    };
    struct Track {
        const TransformTrack* source;
        int firstKey;
        int keyCount;
    };
    struct State {
        int hash;
        const AnimatorState* source;
        // Seconds; 0 for a state without a clip.
        double length;
        bool loop;
        float speed;
        int firstTransition;
        int transitionCount;
        int firstEvent;
        int eventCount;
        int firstTrack;
        int trackCount;
    };

    AnimatorGraph() = default;
    // Resolves `controller`, adding one line to `problems` per mistake it drops or repairs.
    AnimatorGraph(const AnimatorController& controller, std::vector<std::string>& problems);

    // Index of the parameter or state with this hash, or -1.
    [[nodiscard]] int FindParameter(int hash) const;
    [[nodiscard]] int FindState(int hash) const;

    [[nodiscard]] int DefaultState() const { return defaultState_; }
    [[nodiscard]] int AnyStateTransitionCount() const { return anyStateTransitionCount_; }

    [[nodiscard]] const std::vector<Parameter>& Parameters() const { return parameters_; }
    [[nodiscard]] const std::vector<State>& States() const { return states_; }
    // The any-state transitions first, then each state's in turn.
    [[nodiscard]] const std::vector<Transition>& Transitions() const { return transitions_; }
    [[nodiscard]] const std::vector<Condition>& Conditions() const { return conditions_; }
    [[nodiscard]] const std::vector<Event>& Events() const { return events_; }
    [[nodiscard]] const std::vector<Track>& Tracks() const { return tracks_; }

    [[nodiscard]] float KeyTime(int key) const { return keyTimes_[key]; }
    [[nodiscard]] glm::vec3 KeyPosition(int key) const { return keyPositions_[key]; }
    [[nodiscard]] glm::quat KeyRotation(int key) const { return keyRotations_[key]; }

private:
    void AddParameters(const AnimatorController& controller, std::vector<std::string>& problems);
    void AddStates(const AnimatorController& controller, std::vector<std::string>& problems);
    void AddClip(const AnimatorState& state, State& resolved, std::vector<std::string>& problems);
    // Appends the transitions that survive checking; returns how many did.
    int AddTransitions(const std::vector<AnimatorTransition>& transitions, const std::string& from,
                       std::vector<std::string>& problems);

    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Condition> conditions_;
    std::vector<Event> events_;
    std::vector<Track> tracks_;
    std::vector<float> keyTimes_;
    std::vector<glm::vec3> keyPositions_;
    std::vector<glm::quat> keyRotations_;
    int defaultState_ = -1;
    int anyStateTransitionCount_ = 0;
};

} // namespace sky::platform
