// TweenSystem: the world's tweens and sequences, advanced once per frame on game time after the
// frame's routines (FrameSystem::Animate). Components reach it with TweenSystem::Of(GetWorld()),
// which adds it to the world on first use. Depends on the core (World, Transform, Ref, Random).
// A tween and a sequence are the same thing underneath, a timeline of steps (TimelineSlot.h):
// a tween is a timeline of one step, so starting, playing, completing and killing are written
// once for both.
//
//     TweenSystem::Of(GetWorld()).LocalMove(GetTransform(), moveTo, moveTime)
//         .SetEase(easeFun)
//         .SetDelay(delayStart)
//         .OnComplete([this] { StartReturnLeg(); });
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/FrameSystem.h"
#include "platform/core/RemovableList.h"
#include "platform/tween/SequenceSetup.h"
#include "platform/tween/TextScramble.h"
#include "platform/tween/TimelineSlot.h"
#include "platform/tween/TweenCallbacks.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSetup.h"

namespace sky::platform {

class Object;
class Random;
class Time;
class Transform;
class World;

// Rules every tween follows:
// - Its clock starts at the game time it is made: made during a frame's Update it takes its
//   first step in that frame's tween update with no time passed (reading its start values if
//   it has no delay); made between frames, its first step already counts one frame. A tween of
//   duration d with no delay therefore writes its end value exactly d x 60 frames later.
// - Start values (where a move starts, the scale a punch swings around, the old text) are read
//   when the delay has passed, not when the tween is made.
// - Targets are weak. A tween whose target (or owner) has been destroyed ends quietly at the
//   next update, without its completion action, so actions that use the owner's `this` are
//   never called on a dead object. Deactivating the target's entity does not pause or stop it.
// - Ended tweens free their slot; their handles read as inactive from then on.
// - Nothing allocates per frame. Room for DEFAULT_TWEEN_CAPACITY tweens and
//   DEFAULT_SEQUENCE_CAPACITY sequences is made up front; going beyond grows the pools with a
//   warning rather than dropping a tween.
class TweenSystem final : public FrameSystem {
public:
    [[nodiscard]] SystemOrder Order() const override { return SystemOrder::Tweens; }
    static constexpr int DEFAULT_TWEEN_CAPACITY = 500;
    static constexpr int DEFAULT_SEQUENCE_CAPACITY = 50;

    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The world's tween system, added to the world the first time anyone asks.
    [[nodiscard]] static TweenSystem& Of(World& world);

    /* CAPACITY */
    // Makes room for at least this many tweens and sequences running at once. Never shrinks.
    void SetCapacity(int tweens, int sequences);
    [[nodiscard]] int TweenCapacity() const { return tweenCapacity_; }
    [[nodiscard]] int SequenceCapacity() const { return static_cast<int>(sequenceSteps_.size()); }
    // Tweens and sequences made and not yet ended (tweens inside sequences included).
    [[nodiscard]] int ActiveTweenCount() const { return activeTweens_; }
    [[nodiscard]] int ActiveSequenceCount() const { return activeSequences_; }

    /* TRANSFORM TWEENS — durations in seconds of game time; default ease DefaultEase */
    // To a world position.
    TweenSetup Move(Transform& target, glm::vec3 to, float duration);
    // To a position relative to the parent.
    TweenSetup LocalMove(Transform& target, glm::vec3 to, float duration);
    // To a local rotation, turning the short way round (at most 180 degrees).
    TweenSetup LocalRotate(Transform& target, glm::quat to, float duration);
    // The same with the target as local Euler angles in degrees (z, then x, then y).
    TweenSetup LocalRotate(Transform& target, glm::vec3 eulerDegrees, float duration);
    // To a local scale.
    TweenSetup Scale(Transform& target, glm::vec3 to, float duration);

    /* PUNCHES AND SHAKES — default ease Linear; they end exactly on their start value.
       `vibrato` is swings per second: a 0.5 s punch at 10 swings 5 times, a 0.1 s one once
       (SwingCount in TweenShapes.h). */
    // The local scale is thrown out by `punch` and swings back and forth, each swing smaller;
    // `elasticity` (0..1) is how far the swings go the other way.
    TweenSetup PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
    // The local rotation jumps between random turns of up to `strength` degrees per axis, each
    // direction at most `randomness` degrees (0..180) away from straight back; with `fadeOut`
    // the turns shrink towards the end. Random from the world's generator.
    TweenSetup ShakeRotation(Transform& target, float duration, glm::vec3 strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
    TweenSetup ShakeRotation(Transform& target, float duration, float strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
    // The same on the local scale, `strength` in scale units.
    TweenSetup ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
    TweenSetup ShakeScale(Transform& target, float duration, float strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);

    /* VALUE TWEENS — `owner` is the object whose destruction ends the tween */
    // A float from what `getter` reads at the start to `to`, written through `setter`.
    TweenSetup Float(Object& owner, FloatGetter getter, FloatSetter setter, float to, float duration);
    // A text from what `getter` reads at the start to `to`, written through `setter` each
    // frame as TextScramble.h composes it; it ends exactly on `to`. `scrambleChars` is used by
    // ScrambleMode::Custom only. Plain text: markup is animated like any other characters.
    TweenSetup Text(Object& owner, TextGetter getter, TextSetter setter, std::string_view to, float duration,
                    ScrambleMode scramble = ScrambleMode::None, std::string_view scrambleChars = {});

    /* SEQUENCES */
    // An empty timeline to fill in the same statement; it starts at the next update.
    SequenceSetup Sequence(Object& owner);

    /* CONTROL — every call accepts stale and null handles and then does nothing */
    // Made, not yet ended, and its target still exists.
    [[nodiscard]] bool IsActive(TweenHandle tween) const;
    [[nodiscard]] bool IsActive(SequenceHandle sequence) const;
    // Ends a tween. Without `complete` it stays where it is and no action runs; with it, the
    // end value is written and the completion action runs first.
    void Kill(TweenHandle tween, bool complete = false);
    // Ends a sequence and what it still had to play. With `complete`, every tween left is put
    // at its end and every action left runs, in timeline order, then its completion action.
    void Kill(SequenceHandle sequence, bool complete = false);
    // Kills every tween that animates `target` (or is owned by it), as Kill does, tweens inside
    // sequences included; tweens their completion actions make meanwhile are left running.
    // Sequences owned by `target` are left to Kill(SequenceHandle). Returns how many it killed.
    int KillTweensOf(const Object& target, bool complete = false);

    /* FRAME */
    // Plays every tween and sequence to the world's current game time, in the order they were
    // made. `seconds` is the frame's step; the clock itself is read from the world's Time so
    // that it stays frame-exact.
    void Animate(float seconds) override;

private:
    friend class TweenSetup;
    friend class SequenceSetup;

    // How far a timeline got in one update.
    enum class Progress {
        // Still to come, or ended part way by code it ran (whoever plays it sees that next time).
        Playing,
        // Reached its end and finished, or stopped because its target is gone.
        Over,
    };

    // Keeps each timeline's own record of where it sits in the playing list.
    struct PlayingSlotKeeper {
        void operator()(TimelineSlot* timeline, std::uint32_t slot) const { timeline->playingSlot = slot; }
    };

    // While one is open, slots that are given up keep their callables (one of them may be the
    // code running right now); the outermost scope clears them and frees the slots.
    class UserCodeScope {
    public:
        explicit UserCodeScope(TweenSystem& system) : system_(system) { ++system_.userCodeDepth_; }
        ~UserCodeScope();
        UserCodeScope(const UserCodeScope&) = delete;
        UserCodeScope& operator=(const UserCodeScope&) = delete;

    private:
        TweenSystem& system_;
    };

    /* SLOTS */
    // The live timeline a handle names, or null; a tween handle finds only tweens, a sequence
    // handle only sequences.
    [[nodiscard]] TimelineSlot* Find(TweenHandle handle) {
        return Find(handle.slot, handle.generation, true);
    }
    [[nodiscard]] TimelineSlot* Find(SequenceHandle handle) {
        return Find(handle.slot, handle.generation, false);
    }
    [[nodiscard]] const TimelineSlot* Find(std::uint32_t slot, std::uint32_t generation, bool isTween) const;
    [[nodiscard]] TimelineSlot* Find(std::uint32_t slot, std::uint32_t generation, bool isTween);
    [[nodiscard]] static TweenHandle HandleOf(const TimelineSlot& tween) {
        return {tween.index + 1, tween.generation};
    }
    // A fresh timeline on the playing list; for a tween, with its one step.
    TimelineSlot& NewTimeline(bool isTween, Object& target);
    TimelineSlot& NewTween(TweenKind kind, Object& target, float duration);
    // A rotation or scale shake, the two alike but for what they move.
    TweenSetup NewShake(TweenKind kind, Transform& target, float duration, glm::vec3 strength, int vibrato,
                        float randomness, bool fadeOut);
    void Grow(int tweens, int sequences);
    void GiveUp(TimelineSlot& timeline);
    void FreeGivenUp();

    /* SET-UP (TweenSetup and SequenceSetup) */
    // The tween, if it exists and may still change; `timing` for delay and loops, which a
    // sequence has already laid out.
    [[nodiscard]] TimelineSlot* Settable(TweenHandle handle, bool timing);
    // The sequence, if it exists and has not started.
    [[nodiscard]] TimelineSlot* Editable(SequenceHandle handle);
    void AppendTween(SequenceHandle sequence, TweenHandle tween);

    /* PLAYING — the same for tweens and sequences */
    // Plays a timeline to `elapsed` seconds of its own clock, finishing it when it reaches its end.
    Progress Play(TimelineSlot& timeline, double elapsed);
    // Ends a timeline and what it still had to play: with `complete` as Complete does, else Drop.
    void End(TimelineSlot& timeline, bool complete);
    // Puts every step left at its end, in order (actions run, tweens write their end values and
    // run their completions), then finishes the timeline.
    void Complete(TimelineSlot& timeline);
    // Gives the slot up and runs the completion action.
    void Finish(TimelineSlot& timeline);
    // Ends a timeline and the tweens it still held, running nothing.
    void Drop(TimelineSlot& timeline);
    // A step that plays the timeline's own animation (a tween's one step), not another tween.
    [[nodiscard]] static bool IsOwnStep(const TimelineSlot& timeline, const TimelineStep& step) {
        return step.tween.slot == timeline.index + 1;
    }

    const Time& time_;
    Random& random_;

    // Every tween and sequence. A deque: growing it never moves a slot, so a slot stays put
    // while its callables run.
    std::deque<TimelineSlot> slots_;
    // Free slots, lowest index on top; slots given up while user code runs wait in givenUp_.
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> givenUp_;
    // Step storage for sequences (a tween's one step fits in the room its own slot keeps), with
    // the free ones. Every sequence borrows one, so there is one per sequence of capacity.
    std::deque<std::vector<TimelineStep>> sequenceSteps_;
    std::vector<std::uint32_t> freeSequenceSteps_;
    int tweenCapacity_ = 0;
    // Timelines played by their own clock, in the order they were made; only this list is
    // walked per frame.
    RemovableList<TimelineSlot*, PlayingSlotKeeper> playing_;
    // Handles collected by KillTweensOf before it kills any.
    std::vector<TweenHandle> toKill_;
    // Each text tween's frame is composed here, so composing never allocates once it is warm.
    std::string textFrame_;
    int userCodeDepth_ = 0;
    int activeTweens_ = 0;
    int activeSequences_ = 0;
};

} // namespace sky::platform
