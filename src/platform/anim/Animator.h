// Animator: plays an animator controller on its entity. The game drives it through hashed
// parameters (triggers and bools); the controller's transitions pick the state, its clips' events
// call operations on the entity's components by name, and optional tracks move child entities.
// Advanced once per frame by the AnimationSystem, after the frame's routines.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorGraph.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace sky::platform {

// What the animator is playing (see Animator::GetCurrentAnimatorStateInfo).
struct AnimatorStateInfo {
    // StringToHash of the state's name; 0 when nothing plays.
    int nameHash = 0;
    // Seconds of the state's clip; 0 when the state plays no clip.
    float length = 0.0f;
    // Seconds played over the clip's length; counts on past 1 (a looping clip's second pass is
    // 1 to 2, a finished clip stays past 1).
    float normalizedTime = 0.0f;
    bool loop = false;

    [[nodiscard]] bool IsName(std::string_view stateName) const;
};

class Animator final : public Component {
public:
    /* SETTINGS */
    // The state machine to play; shared with every clone. Set it before the entity wakes, or
    // call SetController later.
    std::shared_ptr<AnimatorController> controller;
    // Playback rate of every state; 1 is normal speed, 0 holds the pose (events wait too).
    float speed = 1.0f;

    // The id of a parameter or state name: stable across runs and builds (32-bit FNV-1a), so
    // components hash their parameter names once, at construction.
    [[nodiscard]] static constexpr int StringToHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return static_cast<int>(hash);
    }

    /* PARAMETERS — an unknown name or a parameter of the other type is reported once and ignored.
       Parameters keep their values while the animator is disabled. */
    // Stays set until a transition that waits for it is taken (or ResetTrigger clears it).
    void SetTrigger(int id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void SetBool(int id, bool value);
    void SetBool(std::string_view name, bool value);
    // A bool's value, or whether a trigger is set; false for unknown parameters.
    [[nodiscard]] bool GetBool(int id) const;
    [[nodiscard]] bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    [[nodiscard]] bool HasParameter(int id) const;

    /* PLAYBACK */
    // Switches to the state at once, from the start of its clip; its events from time 0 on fire
    // as the animator next advances. An unknown state is reported and changes nothing.
    void Play(std::string_view stateName);
    void Play(int stateHash);
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // The playing state's name; empty when nothing plays.
    [[nodiscard]] const std::string& GetCurrentStateName() const;
    // Seconds of the clip playing; 0 when nothing plays or the state has no clip.
    [[nodiscard]] float GetCurrentClipLength() const;
    [[nodiscard]] bool IsPlayingClip() const { return GetCurrentClipLength() > 0.0f; }
    [[nodiscard]] float GetNormalizedTime() const;
    // Replaces the controller: parameters start from its defaults, playback from its default state.
    void SetController(std::shared_ptr<AnimatorController> newController);

    /* FRAME */
    // Takes at most one transition, then plays `seconds` on: events passed fire in time order,
    // tracks take their pose. Does nothing while disabled. The AnimationSystem calls it once per
    // frame; tools may call it by hand.
    void Advance(float seconds);

    /* LIFECYCLE */
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeInfo<Animator>& t);

private:
    friend class AnimationSystem;

    // Brings the graph in line with `controller` if that changed since the last bind.
    void EnsureBound();
    void Bind();
    void Enter(int state);
    [[nodiscard]] bool CanTake(const AnimatorGraph::Transition& transition) const;
    void TryTransition();
    // Fires the events of the playing state between `from` and `to` seconds of state time.
    void FireEvents(double from, double to, bool fromStart);
    void ApplyTracks();
    // Index of a parameter of this type, or -1 after reporting (once) why not.
    int ParameterOfType(int id, AnimatorParameterType type, std::string_view name);
    void ReportOnce(int id, const std::string& text);

    // The controller the graph was built from; keeps the graph's pointers valid.
    std::shared_ptr<const AnimatorController> bound_;
    bool bindAttempted_ = false;
    AnimatorGraph graph_;
    // Per graph parameter: a bool's value or whether a trigger is set.
    std::vector<std::uint8_t> values_;
    // Per graph track: the entity it moves, found when binding.
    std::vector<Ref<Transform>> trackTargets_;
    // Per graph event: whether "nobody has this operation" was already reported.
    std::vector<std::uint8_t> eventReported_;
    // Parameter ids already reported as unknown or mistyped.
    std::vector<int> reportedIds_;

    int state_ = -1;
    // Seconds played in the current state (scaled by the speeds), counting on past the clip's end.
    double stateTime_ = 0.0;
    // Entered and not yet advanced: events at time 0 are still due.
    bool atStateStart_ = false;
    // Changes whenever a state is entered, so an event that switches states stops the old
    // state's remaining events.
    std::uint32_t entries_ = 0;
    // Position in the AnimationSystem's list while enabled.
    std::uint32_t systemSlot_ = 0;
};

} // namespace sky::platform
