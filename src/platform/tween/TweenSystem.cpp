// The tween system's slots, lifetimes and frame walk. Playing a single tween's animation is
// TweenPlayback's job; this file plays timelines, decides when they start and end, runs their
// actions and keeps slots safe while user code runs.
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/tween/TweenPlayback.h"
#include "platform/tween/TweenShapes.h"

namespace sky::platform {

namespace {

// Room each sequence's steps start with; longer timelines grow theirs once.
constexpr std::size_t STEPS_PER_SEQUENCE = 8;
// Room each text frame starts with; longer texts grow it once.
constexpr std::size_t TEXT_FRAME_RESERVE = 64;
// Smallest step by which a full pool grows.
constexpr int MIN_GROWTH = 16;

std::string DescribeSeconds(float seconds) {
    return std::to_string(seconds) + " s";
}

int GrownCapacity(int capacity) {
    // Doubles large pools and adds at least MIN_GROWTH to small ones: 10 becomes 26, 100 becomes
    // 200. Growing by at least MIN_GROWTH guarantees fresh slots even from a capacity of 0.
    return std::max(capacity * 2, capacity + MIN_GROWTH);
}

// Back to a fresh tween's settings; strings keep their capacity, callables were cleared when
// the slot was freed.
void ResetAnimation(TweenAnimation& tween, TweenKind kind, float duration) {
    // End values such as toVector, toRotation and toValue are not reset here; each maker writes
    // the one its kind uses straight after NewTween returns.
    tween.kind = kind;
    tween.duration = duration;
    tween.delay = 0.0f;
    tween.loops = 1;
    tween.loopType = LoopType::Restart;
    // Punches and shakes have their own envelope; bending their time as well would bunch the
    // vibrations at one end.
    tween.ease = ReturnsToStart(kind) ? Ease::Linear : DefaultEase;
    // Slots are reused, so this must be cleared: it makes playback read the new target's start
    // values, and AppendRefusal turns away a tween whose flag is set.
    tween.started = false;
    tween.round = 0;
    tween.strength = glm::vec3(0.0f);
    tween.swings = 0;
    tween.elasticity = 1.0f;
    tween.randomness = 90.0f;
    tween.fadeOut = true;
    tween.scramble = ScrambleMode::None;
    tween.fromText.clear();
    tween.toText.clear();
    tween.scrambleChars.clear();
}

// Why a tween cannot go into a sequence, or null when it can.
const char* AppendRefusal(const TimelineSlot* tween) {
    // The null test has to come first, as the tests below read the slot. The returned texts are
    // literals, so the caller can hold the pointer without owning it.
    if (tween == nullptr) {
        return "the tween has already ended; nothing appended";
    }
    if (tween->inSequence) {
        return "the tween is already in a sequence; left there";
    }
    if (tween->animation.started) {
        return "the tween has already started; it plays on its own";
    }
    if (tween->animation.loops == INFINITE_LOOPS) {
        return "a tween that loops for ever has no end to append after; it plays on its own";
    }
    return nullptr;
}

} // namespace

TweenSystem::UserCodeScope::~UserCodeScope() {
    // Scopes nest: a Kill from a completion action runs inside Animate's scope. Only when the
    // outermost one closes are given-up slots emptied, so steps and callables that callers further
    // up the stack still use stay in place until then.
    if (--system_.userCodeDepth_ == 0) {
        system_.FreeGivenUp();
    }
}

TweenSystem::TweenSystem(World& world) : time_(world.GetTime()), random_(world.GetRandom()) {
    textFrame_.reserve(TEXT_FRAME_RESERVE);
    SetCapacity(DEFAULT_TWEEN_CAPACITY, DEFAULT_SEQUENCE_CAPACITY);
}

TweenSystem::~TweenSystem() = default;

// The system is made on first use, so callers need not add it to the world beforehand.
TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* system = world.GetSystem<TweenSystem>()) {
        return *system;
    }
    return world.AddSystem<TweenSystem>(world);
}

/* CAPACITY */

void TweenSystem::SetCapacity(int tweens, int sequences) {
    // Capacity only ever rises: asking for less than there is keeps the present size. Grow relies
    // on this, as it only appends.
    Grow(std::max(tweens, tweenCapacity_), std::max(sequences, SequenceCapacity()));
}

void TweenSystem::Grow(int tweens, int sequences) {
    const std::size_t oldSlots = slots_.size();
    // Tweens and sequences draw from the same slots, so the pool is the sum of both capacities.
    // Going from 200 + 50 to 400 + 50 adds indices 250 to 449, and 250 is the next to be handed
    // out.
    const auto newSlots = static_cast<std::size_t>(tweens + sequences);
    tweenCapacity_ = tweens;
    for (std::size_t index = oldSlots; index < newSlots; ++index) {
        TimelineSlot& slot = slots_.emplace_back();
        slot.index = static_cast<std::uint32_t>(index);
        // A tween's one step.
        slot.steps.reserve(1);
    }
    const std::size_t oldStorage = sequenceSteps_.size();
    for (std::size_t index = oldStorage; index < static_cast<std::size_t>(sequences); ++index) {
        sequenceSteps_.emplace_back().reserve(STEPS_PER_SEQUENCE);
    }
    // A slot is in the free list or the given-up list at most once, so room for every slot means
    // that ending and freeing timelines does not allocate.
    freeSlots_.reserve(newSlots);
    givenUp_.reserve(newSlots);
    toKill_.reserve(newSlots);
    playing_.Reserve(newSlots);
    freeSequenceSteps_.reserve(sequenceSteps_.size());
    // Lowest index on top, so a fresh pool hands out slots in order.
    for (std::size_t index = newSlots; index > oldSlots; --index) {
        freeSlots_.push_back(static_cast<std::uint32_t>(index - 1));
    }
    for (std::size_t index = sequenceSteps_.size(); index > oldStorage; --index) {
        freeSequenceSteps_.push_back(static_cast<std::uint32_t>(index - 1));
    }
}

/* SLOTS */

const TimelineSlot* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation, bool isTween) const {
    // Handles hold the slot's index plus one, which leaves 0 for the null handle: slot 1 is
    // slots_[0].
    if (slot == 0 || slot > slots_.size()) {
        return nullptr;
    }
    const TimelineSlot& timeline = slots_[slot - 1];
    // The generation tells a slot's present user from earlier ones, so an old handle finds nothing
    // after the slot is reused. The kind is checked as well because both kinds share the pool.
    return timeline.inUse && timeline.generation == generation && timeline.isTween == isTween ? &timeline
                                                                                              : nullptr;
}

TimelineSlot* TweenSystem::Find(std::uint32_t slot, std::uint32_t generation, bool isTween) {
    // The lookup is written once, in the const overload; casting the const away is allowed because
    // this system is not const here.
    return const_cast<TimelineSlot*>(std::as_const(*this).Find(slot, generation, isTween));
}

// Takes a free slot, growing the pool if needed, and puts it on the playing list with its clock
// starting now. A tween gets its single step here; a sequence starts empty and borrows roomier
// step storage.
TimelineSlot& TweenSystem::NewTimeline(bool isTween, Object& target) {
    // Out of room for this kind, or every free slot is still waiting for user code to return.
    const bool full = isTween ? activeTweens_ >= tweenCapacity_ : freeSequenceSteps_.empty();
    if (full || freeSlots_.empty()) {
        const char* what = isTween ? " tweens" : " sequences";
        const int capacity = isTween ? tweenCapacity_ : SequenceCapacity();
        const int grown = GrownCapacity(capacity);
        Log::Warning("TWEENS: more than " + std::to_string(capacity) + what + " at once; room made for " +
                     std::to_string(grown) + " (reserve more up front with SetCapacity)");
        // Only the kind that ran out grows; the other capacity is passed on unchanged. Afterwards
        // both the slot list and, for a sequence, the step storage list have an entry to pop.
        Grow(isTween ? grown : tweenCapacity_, isTween ? SequenceCapacity() : grown);
    }
    TimelineSlot& timeline = slots_[freeSlots_.back()];
    freeSlots_.pop_back();

    timeline.inUse = true;
    timeline.isTween = isTween;
    timeline.inSequence = false;
    timeline.target = &target;
    // Elapsed time is later measured from this moment. A tween appended to a sequence no longer
    // uses it, as the sequence passes in its own time.
    timeline.startTime = time_.Now();
    timeline.delay = 0.0f;
    timeline.end = 0.0;
    timeline.begun = false;
    if (isTween) {
        // A tween is a timeline whose only step refers to itself, so Play, Complete and Drop can
        // walk tweens and sequences with the same loop. IsOwnStep is what stops them from
        // recursing into it for ever.
        timeline.steps.push_back({0.0, HandleOf(timeline), {}, false});
        ++activeTweens_;
    } else {
        timeline.stepStorage = freeSequenceSteps_.back();
        freeSequenceSteps_.pop_back();
        // The swap leaves the slot's own one-step vector parked in the storage entry; FreeGivenUp
        // swaps it back. stepStorage must stay unchanged in between, or the two would be mixed up.
        timeline.steps.swap(sequenceSteps_[timeline.stepStorage]);
        ++activeSequences_;
    }
    timeline.playingSlot = playing_.Add(&timeline);
    return timeline;
}

TimelineSlot& TweenSystem::NewTween(TweenKind kind, Object& target, float duration) {
    // The negated test also catches NaN. Zero is allowed without a message.
    if (!(duration >= 0.0f)) {
        Log::Error("TWEENS: a tween cannot last " + DescribeSeconds(duration) + "; it ends at once");
        duration = 0.0f;
    }
    assert((!AnimatesTransform(kind) || dynamic_cast<Transform*>(&target) != nullptr) &&
           "transform tweens animate a Transform");
    TimelineSlot& timeline = NewTimeline(true, target);
    ResetAnimation(timeline.animation, kind, duration);
    return timeline;
}

void TweenSystem::GiveUp(TimelineSlot& timeline) {
    assert(timeline.inUse);
    // From here on, handles to this timeline find nothing, although its steps and callables stay
    // until FreeGivenUp. Callers up the stack compare the generation to notice that their timeline
    // has ended.
    timeline.inUse = false;
    ++timeline.generation;
    --(timeline.isTween ? activeTweens_ : activeSequences_);
    // A tween in a sequence left the playing list when it was appended, so its playingSlot no
    // longer refers to an entry of its own.
    if (!timeline.inSequence) {
        playing_.RemoveAt(timeline.playingSlot);
    }
    givenUp_.push_back(timeline.index);
    // With no scope open, nothing further up is walking this slot and it can be emptied at once.
    if (userCodeDepth_ == 0) {
        FreeGivenUp();
    }
}

void TweenSystem::FreeGivenUp() {
    for (std::uint32_t index : givenUp_) {
        TimelineSlot& timeline = slots_[index];
        timeline.target = nullptr;
        // Clearing keeps the vector's capacity, so step storage that once grew for a long sequence
        // keeps that room for the next one.
        timeline.steps.clear();
        if (!timeline.isTween) {
            // The slot takes its own one-step room back.
            timeline.steps.swap(sequenceSteps_[timeline.stepStorage]);
            freeSequenceSteps_.push_back(timeline.stepStorage);
        }
        // Callables are dropped now rather than at reuse, so whatever they captured is not held by
        // an idle slot.
        timeline.onComplete.Reset();
        TweenAnimation& animation = timeline.animation;
        animation.getFloat.Reset();
        animation.setFloat.Reset();
        animation.getText.Reset();
        animation.setText.Reset();
        freeSlots_.push_back(index);
    }
    givenUp_.clear();
}

/* TRANSFORM TWEENS */

TweenSetup TweenSystem::Move(Transform& target, glm::vec3 to, float duration) {
    TimelineSlot& tween = NewTween(TweenKind::Move, target, duration);
    tween.animation.toVector = to;
    return {*this, HandleOf(tween)};
}

TweenSetup TweenSystem::LocalMove(Transform& target, glm::vec3 to, float duration) {
    TimelineSlot& tween = NewTween(TweenKind::LocalMove, target, duration);
    tween.animation.toVector = to;
    return {*this, HandleOf(tween)};
}

TweenSetup TweenSystem::LocalRotate(Transform& target, glm::quat to, float duration) {
    TimelineSlot& tween = NewTween(TweenKind::LocalRotate, target, duration);
    // The dot product of two quaternions gives the angle between them only at unit length, which
    // is what RotationArc's arithmetic counts on.
    tween.animation.toRotation = glm::normalize(to);
    return {*this, HandleOf(tween)};
}

TweenSetup TweenSystem::LocalRotate(Transform& target, glm::vec3 eulerDegrees, float duration) {
    return LocalRotate(target, QuatFromEuler(eulerDegrees), duration);
}

TweenSetup TweenSystem::Scale(Transform& target, glm::vec3 to, float duration) {
    TimelineSlot& tween = NewTween(TweenKind::Scale, target, duration);
    tween.animation.toVector = to;
    return {*this, HandleOf(tween)};
}

/* PUNCHES AND SHAKES */

TweenSetup TweenSystem::PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato,
                                   float elasticity) {
    TimelineSlot& tween = NewTween(TweenKind::PunchScale, target, duration);
    TweenAnimation& animation = tween.animation;
    animation.strength = punch;
    // Uses the stored duration, which NewTween has already corrected: a negative one became 0 and
    // gives no swings. At vibrato 10, a duration of 0.25 s gives 2.5, rounded to 3 swings.
    animation.swings = SwingCount(vibrato, animation.duration);
    animation.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return {*this, HandleOf(tween)};
}

// Shared by rotation and scale shakes, which differ only in kind. The swings field carries the
// number of shake points here, worked out from vibrato as for a punch.
TweenSetup TweenSystem::NewShake(TweenKind kind, Transform& target, float duration, glm::vec3 strength,
                                 int vibrato, float randomness, bool fadeOut) {
    TimelineSlot& tween = NewTween(kind, target, duration);
    TweenAnimation& animation = tween.animation;
    animation.strength = strength;
    animation.swings = SwingCount(vibrato, animation.duration);
    animation.randomness = std::clamp(randomness, 0.0f, 180.0f);
    animation.fadeOut = fadeOut;
    return {*this, HandleOf(tween)};
}

TweenSetup TweenSystem::ShakeRotation(Transform& target, float duration, glm::vec3 strength, int vibrato,
                                      float randomness, bool fadeOut) {
    return NewShake(TweenKind::ShakeRotation, target, duration, strength, vibrato, randomness, fadeOut);
}

TweenSetup TweenSystem::ShakeRotation(Transform& target, float duration, float strength, int vibrato,
                                      float randomness, bool fadeOut) {
    return ShakeRotation(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

TweenSetup TweenSystem::ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato,
                                   float randomness, bool fadeOut) {
    return NewShake(TweenKind::ShakeScale, target, duration, strength, vibrato, randomness, fadeOut);
}

TweenSetup TweenSystem::ShakeScale(Transform& target, float duration, float strength, int vibrato,
                                   float randomness, bool fadeOut) {
    return ShakeScale(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

/* VALUE TWEENS */

TweenSetup TweenSystem::Float(Object& owner, FloatGetter getter, FloatSetter setter, float to,
                              float duration) {
    // Checked before a slot is taken. The null handle returned makes every chained set-up call do
    // nothing, so the caller's statement still runs through.
    if (!getter || !setter) {
        Log::Error("TWEENS: a float tween needs a getter and a setter; none made");
        return {*this, {}};
    }
    TimelineSlot& tween = NewTween(TweenKind::Float, owner, duration);
    TweenAnimation& animation = tween.animation;
    animation.toValue = to;
    animation.getFloat = std::move(getter);
    animation.setFloat = std::move(setter);
    return {*this, HandleOf(tween)};
}

TweenSetup TweenSystem::Text(Object& owner, TextGetter getter, TextSetter setter, std::string_view to,
                             float duration, ScrambleMode scramble, std::string_view scrambleChars) {
    if (!getter || !setter) {
        Log::Error("TWEENS: a text tween needs a getter and a setter; none made");
        return {*this, {}};
    }
    // Only the Custom mode depends on the caller's characters, so an empty set matters for that
    // mode alone. The tween is still made, with plain text.
    if (scramble == ScrambleMode::Custom && CountCharacters(scrambleChars) == 0) {
        Log::Error("TWEENS: custom scrambling needs characters to scramble with; the text is not scrambled");
        scramble = ScrambleMode::None;
    }
    TimelineSlot& tween = NewTween(TweenKind::Text, owner, duration);
    TweenAnimation& animation = tween.animation;
    // The text is copied into the slot, so the view passed in need not outlive this call.
    // Assigning reuses whatever capacity an earlier tween left there.
    animation.toText.assign(to);
    animation.scramble = scramble;
    animation.scrambleChars.assign(scrambleChars);
    animation.getText = std::move(getter);
    animation.setText = std::move(setter);
    return {*this, HandleOf(tween)};
}

/* SEQUENCES */

SequenceSetup TweenSystem::Sequence(Object& owner) {
    // The sequence is on the playing list at once, so it has to be filled before its first Play
    // marks it begun. Left empty with no length, it finishes on that first Play.
    TimelineSlot& sequence = NewTimeline(false, owner);
    return {*this, SequenceHandle{sequence.index + 1, sequence.generation}};
}

TimelineSlot* TweenSystem::Settable(TweenHandle handle, bool timing) {
    // An ended tween or a null handle gives null without a message; only a timing change on a
    // tween in a sequence is reported. That sequence's step times were already worked out from the
    // tween's length.
    TimelineSlot* tween = Find(handle);
    if (tween != nullptr && timing && tween->inSequence) {
        Log::Error("TWEENS: set a tween's delay and loops before adding it to a sequence; change ignored");
        return nullptr;
    }
    return tween;
}

TimelineSlot* TweenSystem::Editable(SequenceHandle handle) {
    TimelineSlot* sequence = Find(handle);
    // Begun is set on the first Play, even while the sequence is still in its delay, so it is
    // closed to changes from that frame on.
    if (sequence != nullptr && sequence->begun) {
        Log::Error("TWEENS: a sequence cannot change once it has started; change ignored");
        return nullptr;
    }
    return sequence;
}

void TweenSystem::AppendTween(SequenceHandle sequenceHandle, TweenHandle tweenHandle) {
    TimelineSlot* sequence = Editable(sequenceHandle);
    if (sequence == nullptr) {
        return;
    }
    TimelineSlot* tween = Find(tweenHandle);
    const char* refusal = AppendRefusal(tween);
    if (refusal != nullptr) {
        Log::Error(std::string("TWEENS: Append: ") + refusal);
        return;
    }
    // The step starts where the sequence ended so far, then the end moves on by the tween's
    // length. Appending lengths 0.5 and 0.3 gives starts of 0 and 0.5 and an end of 0.8.
    sequence->steps.push_back({sequence->end, tweenHandle, {}, false});
    sequence->end += tween->animation.Length();
    // From now on the sequence's clock plays it.
    tween->inSequence = true;
    // Left on the playing list, the tween would be played twice a frame, by its own clock and by
    // the sequence's.
    playing_.RemoveAt(tween->playingSlot);
}

/* CONTROL */

bool TweenSystem::IsActive(TweenHandle handle) const {
    const TimelineSlot* tween = Find(handle.slot, handle.generation, true);
    // The answer turns false as soon as the target is gone, even though the slot stays in use
    // until the next Play drops it.
    return tween != nullptr && tween->target.Get() != nullptr;
}

bool TweenSystem::IsActive(SequenceHandle handle) const {
    const TimelineSlot* sequence = Find(handle.slot, handle.generation, false);
    return sequence != nullptr && sequence->target.Get() != nullptr;
}

void TweenSystem::Kill(TweenHandle handle, bool complete) {
    if (TimelineSlot* tween = Find(handle)) {
        End(*tween, complete);
    }
}

void TweenSystem::Kill(SequenceHandle handle, bool complete) {
    if (TimelineSlot* sequence = Find(handle)) {
        End(*sequence, complete);
    }
}

// Ends every tween on the target, those inside sequences included, but not sequences it owns.
// Handles are gathered first and ended afterwards, because completion actions may start or end
// other timelines in between.
int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    const UserCodeScope scope(*this);
    // A completion action may call back in here: each call works on its own stretch at the
    // end of the list, read by index, and trims the list back when done.
    const std::size_t first = toKill_.size();
    const ObjectId id = target.GetId();
    for (const TimelineSlot& timeline : slots_) {
        if (timeline.inUse && timeline.isTween && timeline.target.GetId() == id) {
            toKill_.push_back(HandleOf(timeline));
        }
    }
    const std::size_t last = toKill_.size();
    int killed = 0;
    for (std::size_t i = first; i < last; ++i) {
        // Looked up again because an earlier completion action may have ended this one already;
        // such a tween is not counted.
        if (TimelineSlot* tween = Find(toKill_[i])) {
            End(*tween, complete);
            ++killed;
        }
    }
    toKill_.resize(first);
    return killed;
}

/* FRAME */

void TweenSystem::Animate(float seconds) {
    (void)seconds;
    // Keeps every slot ended during the walk intact until the walk is over, including those whose
    // step loops are still on the stack.
    const UserCodeScope scope(*this);
    // One reading serves all timelines, so those that started together stay in step. Elapsed time
    // is a difference from the start rather than a sum of frame times, so rounding errors do not
    // pile up.
    const double now = time_.Now();
    // What is made during the walk takes its first step in the next frame.
    playing_.ForEach([this, now](TimelineSlot* timeline) { Play(*timeline, now - timeline->startTime); });
}

TweenSystem::Progress TweenSystem::Play(TimelineSlot& timeline, double elapsed) {
    // Objects are destroyed between frames, so one that is here now stays for the whole update.
    Object* target = timeline.target.Get();
    if (target == nullptr) {
        // Inside a sequence this ends only the tween whose target is gone; the sequence sees Over
        // and goes on to its next step.
        Drop(timeline);
        return Progress::Over;
    }
    const std::uint32_t generation = timeline.generation;
    timeline.begun = true;
    const double time = elapsed - static_cast<double>(timeline.delay);
    // This delay belongs to the timeline; a tween's own delay lies in its animation and is handled
    // by PlayTo. The slack lets a timeline start on the frame that lands on its delay, despite
    // rounding.
    if (time + TWEEN_TIME_EPSILON < 0.0) {
        return Progress::Playing;
    }
    // Steps cannot be added once begun, so `steps` holds still while actions run.
    for (TimelineStep& step : timeline.steps) {
        if (step.done) {
            continue;
        }
        // Start times are fixed when steps are added. If a tween planned for 0 to 0.5 s is killed
        // at 0.2 s, the next step still waits for 0.5 s.
        if (time + TWEEN_TIME_EPSILON < step.start) {
            return Progress::Playing;
        }
        if (step.tween.IsNull()) {
            // Marked before the action runs: if the action completes this same timeline, Complete
            // skips this step instead of running it again.
            step.done = true;
            const TweenCallback action = std::move(step.action);
            if (action) {
                action();
            }
        } else if (IsOwnStep(timeline, step)) {
            // The step gets the time since its own start. When a long frame takes a sequence to
            // 0.6 s, a step ending at 0.5 s finishes and the next, starting there, is played to
            // 0.1 s in the same frame.
            if (PlayTo(timeline.animation, *target, time - step.start, random_, textFrame_) !=
                PlayState::Finished) {
                return Progress::Playing;
            }
            step.done = true;
        } else if (TimelineSlot* tween = Find(step.tween); tween == nullptr) {
            // Killed by its handle: the timeline goes on without it.
            step.done = true;
        } else if (Play(*tween, time - step.start) == Progress::Playing) {
            // Everything after it starts after its end.
            return Progress::Playing;
        } else {
            step.done = true;
        }
        // GiveUp has raised the generation if user code ended this timeline. Going on to Finish
        // would give the slot up a second time. Reading the slot is still possible because the
        // open scope holds back its clearing.
        if (timeline.generation != generation) {
            // Ended by what the step ran.
            return Progress::Over;
        }
    }
    // All steps are done, but the timeline can be planned to last longer, for instance when its
    // last tween was killed early.
    if (time + TWEEN_TIME_EPSILON < timeline.end) {
        return Progress::Playing;
    }
    Finish(timeline);
    return Progress::Over;
}

void TweenSystem::End(TimelineSlot& timeline, bool complete) {
    const UserCodeScope scope(*this);
    if (complete) {
        Complete(timeline);
    } else {
        Drop(timeline);
    }
}

// Brings every remaining step to its end in order, whatever its start time, then finishes the
// timeline. A nested tween goes through here too, so its own completion action runs before the
// sequence's.
void TweenSystem::Complete(TimelineSlot& timeline) {
    Object* target = timeline.target.Get();
    if (target == nullptr) {
        Drop(timeline);
        return;
    }
    const std::uint32_t generation = timeline.generation;
    // Closes a sequence to Append before any action runs, since adding a step could move the
    // vector this loop is walking.
    timeline.begun = true;
    for (TimelineStep& step : timeline.steps) {
        if (step.done) {
            continue;
        }
        // Set before anything runs, so an action or setter that calls Kill on this timeline again
        // does not repeat the step.
        step.done = true;
        if (step.tween.IsNull()) {
            const TweenCallback action = std::move(step.action);
            if (action) {
                action();
            }
        } else if (IsOwnStep(timeline, step)) {
            PlayToEnd(timeline.animation, *target, random_, textFrame_);
        } else if (TimelineSlot* tween = Find(step.tween)) {
            Complete(*tween);
        }
        if (timeline.generation != generation) {
            return;
        }
    }
    Finish(timeline);
}

void TweenSystem::Finish(TimelineSlot& timeline) {
    // The action is taken out and the slot given up before it runs. It therefore sees this
    // timeline as ended: killing it by handle does nothing, and the action cannot run twice.
    const TweenCallback action = std::move(timeline.onComplete);
    GiveUp(timeline);
    if (action) {
        action();
    }
}

void TweenSystem::Drop(TimelineSlot& timeline) {
    for (TimelineStep& step : timeline.steps) {
        // A sequence's unfinished tweens are on no playing list, so without this nothing would
        // ever play or free them. The tween's own step is skipped, as dropping it would call this
        // method on the same slot without end.
        if (!step.done && !step.tween.IsNull() && !IsOwnStep(timeline, step)) {
            if (TimelineSlot* tween = Find(step.tween)) {
                Drop(*tween);
            }
        }
        step.done = true;
    }
    // No values are written and onComplete is not run; FreeGivenUp later discards the action with
    // the rest of the slot's callables.
    GiveUp(timeline);
}

} // namespace sky::platform
