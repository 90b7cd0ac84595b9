// The tween system's pools, lifetimes and frame walk. Playing a single tween is TweenPlayback's
// job; this file decides when tweens start and end, runs their actions and keeps slots safe
// while user code runs.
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

// Room each sequence slot keeps for its items; longer timelines grow theirs once.
constexpr std::size_t ITEMS_PER_SEQUENCE = 8;
// Room each text frame starts with; longer texts grow it once.
constexpr std::size_t TEXT_FRAME_RESERVE = 64;
// Smallest step by which a full pool grows.
constexpr std::size_t MIN_GROWTH = 16;

std::string DescribeSeconds(float seconds) {
    return std::to_string(seconds) + " s";
}

// Back to a fresh tween's settings; strings keep their capacity, callables were cleared when
// the slot was freed.
void ResetSettings(TweenSlot& tween, TweenKind kind) {
    tween.kind = kind;
    tween.delay = 0.0f;
    tween.loops = 1;
    tween.loopType = LoopType::Restart;
    // Punches and shakes have their own envelope; bending their time as well would bunch the
    // vibrations at one end.
    tween.ease = ReturnsToStart(kind) ? Ease::Linear : DefaultEase;
    tween.started = false;
    tween.inSequence = false;
    tween.round = 0;
    tween.strength = glm::vec3(0.0f);
    tween.swings = 0;
    tween.elasticity = 1.0f;
    tween.randomness = 90.0f;
    tween.fadeOut = true;
    tween.shakeSeed = 0;
    tween.scramble = ScrambleMode::None;
    tween.fromText.clear();
    tween.toText.clear();
    tween.scrambleChars.clear();
}

// Why a tween cannot go into a sequence, or null when it can.
const char* AppendRefusal(const TweenSlot* tween) {
    if (tween == nullptr) {
        return "the tween has already ended; nothing appended";
    }
    if (tween->inSequence) {
        return "the tween is already in a sequence; left there";
    }
    if (tween->started) {
        return "the tween has already started; it plays on its own";
    }
    if (tween->loops == INFINITE_LOOPS) {
        return "a tween that loops for ever has no end to append after; it plays on its own";
    }
    return nullptr;
}

} // namespace

TweenSystem::UserCodeScope::~UserCodeScope() {
    if (--system_.userCodeDepth_ == 0) {
        system_.FreeGivenUp();
    }
}

TweenSystem::TweenSystem(World& world) : time_(world.GetTime()), random_(world.GetRandom()) {
    textFrame_.reserve(TEXT_FRAME_RESERVE);
    SetCapacity(DEFAULT_TWEEN_CAPACITY, DEFAULT_SEQUENCE_CAPACITY);
}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::Of(World& world) {
    if (TweenSystem* system = world.GetSystem<TweenSystem>()) {
        return *system;
    }
    return world.AddSystem<TweenSystem>(world);
}

/* CAPACITY */

void TweenSystem::SetCapacity(int tweens, int sequences) {
    GrowTweens(static_cast<std::size_t>(std::max(tweens, 0)));
    GrowSequences(static_cast<std::size_t>(std::max(sequences, 0)));
}

void TweenSystem::GrowTweens(std::size_t capacity) {
    const std::size_t old = tweens_.size();
    if (capacity <= old) {
        return;
    }
    tweens_.resize(capacity);
    freeTweens_.reserve(capacity);
    givenUpTweens_.reserve(capacity);
    toKill_.reserve(capacity);
    playing_.reserve(capacity + sequences_.size());
    // Lowest index on top, so a fresh pool hands out slots in order.
    for (std::size_t index = capacity; index > old; --index) {
        freeTweens_.push_back(static_cast<std::uint32_t>(index - 1));
    }
}

void TweenSystem::GrowSequences(std::size_t capacity) {
    const std::size_t old = sequences_.size();
    if (capacity <= old) {
        return;
    }
    sequences_.resize(capacity);
    for (std::size_t index = old; index < capacity; ++index) {
        sequences_[index].items.reserve(ITEMS_PER_SEQUENCE);
    }
    freeSequences_.reserve(capacity);
    givenUpSequences_.reserve(capacity);
    playing_.reserve(tweens_.size() + capacity);
    for (std::size_t index = capacity; index > old; --index) {
        freeSequences_.push_back(static_cast<std::uint32_t>(index - 1));
    }
}

/* SLOTS */

TweenSlot* TweenSystem::Find(TweenHandle handle) {
    return const_cast<TweenSlot*>(std::as_const(*this).Find(handle));
}

const TweenSlot* TweenSystem::Find(TweenHandle handle) const {
    if (handle.IsNull() || handle.slot > tweens_.size()) {
        return nullptr;
    }
    const TweenSlot& tween = tweens_[handle.slot - 1];
    return tween.inUse && tween.generation == handle.generation ? &tween : nullptr;
}

SequenceSlot* TweenSystem::Find(SequenceHandle handle) {
    return const_cast<SequenceSlot*>(std::as_const(*this).Find(handle));
}

const SequenceSlot* TweenSystem::Find(SequenceHandle handle) const {
    if (handle.IsNull() || handle.slot > sequences_.size()) {
        return nullptr;
    }
    const SequenceSlot& sequence = sequences_[handle.slot - 1];
    return sequence.inUse && sequence.generation == handle.generation ? &sequence : nullptr;
}

bool TweenSystem::IsCurrent(const PlayingEntry& entry) const {
    if (entry.isSequence) {
        const SequenceSlot& sequence = sequences_[entry.index];
        return sequence.inUse && sequence.generation == entry.generation;
    }
    const TweenSlot& tween = tweens_[entry.index];
    return tween.inUse && tween.generation == entry.generation && !tween.inSequence;
}

TweenHandle TweenSystem::NewTween(TweenKind kind, Object& target, float duration) {
    if (!(duration >= 0.0f)) {
        Log::Error("TWEENS: a tween cannot last " + DescribeSeconds(duration) + "; it ends at once");
        duration = 0.0f;
    }
    if (freeTweens_.empty()) {
        const std::size_t capacity = std::max(tweens_.size() * 2, tweens_.size() + MIN_GROWTH);
        Log::Warning("TWEENS: more than " + std::to_string(tweens_.size()) +
                     " tweens at once; room made for " + std::to_string(capacity) +
                     " (reserve more up front with SetCapacity)");
        GrowTweens(capacity);
    }
    assert((!AnimatesTransform(kind) || dynamic_cast<Transform*>(&target) != nullptr) &&
           "transform tweens animate a Transform");
    const std::uint32_t index = freeTweens_.back();
    freeTweens_.pop_back();

    TweenSlot& tween = tweens_[index];
    ResetSettings(tween, kind);
    tween.inUse = true;
    tween.target = &target;
    tween.startTime = time_.Now();
    tween.duration = duration;
    ++activeTweens_;
    playing_.push_back({false, index, tween.generation});
    return {index + 1, tween.generation};
}

void TweenSystem::GiveUpTween(std::uint32_t index) {
    TweenSlot& tween = tweens_[index];
    assert(tween.inUse);
    tween.inUse = false;
    ++tween.generation;
    --activeTweens_;
    givenUpTweens_.push_back(index);
    if (userCodeDepth_ == 0) {
        FreeGivenUp();
    }
}

void TweenSystem::GiveUpSequence(std::uint32_t index) {
    SequenceSlot& sequence = sequences_[index];
    assert(sequence.inUse);
    sequence.inUse = false;
    ++sequence.generation;
    --activeSequences_;
    givenUpSequences_.push_back(index);
    if (userCodeDepth_ == 0) {
        FreeGivenUp();
    }
}

void TweenSystem::FreeGivenUp() {
    for (std::uint32_t index : givenUpTweens_) {
        TweenSlot& tween = tweens_[index];
        tween.target = nullptr;
        tween.getFloat.Reset();
        tween.setFloat.Reset();
        tween.getText.Reset();
        tween.setText.Reset();
        tween.onComplete.Reset();
        freeTweens_.push_back(index);
    }
    givenUpTweens_.clear();
    for (std::uint32_t index : givenUpSequences_) {
        SequenceSlot& sequence = sequences_[index];
        sequence.owner = nullptr;
        sequence.items.clear();
        sequence.onComplete.Reset();
        freeSequences_.push_back(index);
    }
    givenUpSequences_.clear();
}

/* TRANSFORM TWEENS */

TweenSetup TweenSystem::Move(Transform& target, glm::vec3 to, float duration) {
    const TweenHandle handle = NewTween(TweenKind::Move, target, duration);
    Slot(handle).toVector = to;
    return {*this, handle};
}

TweenSetup TweenSystem::LocalMove(Transform& target, glm::vec3 to, float duration) {
    const TweenHandle handle = NewTween(TweenKind::LocalMove, target, duration);
    Slot(handle).toVector = to;
    return {*this, handle};
}

TweenSetup TweenSystem::LocalRotate(Transform& target, glm::quat to, float duration) {
    const TweenHandle handle = NewTween(TweenKind::LocalRotate, target, duration);
    Slot(handle).toRotation = glm::normalize(to);
    return {*this, handle};
}

TweenSetup TweenSystem::LocalRotate(Transform& target, glm::vec3 eulerDegrees, float duration) {
    return LocalRotate(target, QuatFromEuler(eulerDegrees), duration);
}

TweenSetup TweenSystem::Scale(Transform& target, glm::vec3 to, float duration) {
    const TweenHandle handle = NewTween(TweenKind::Scale, target, duration);
    Slot(handle).toVector = to;
    return {*this, handle};
}

/* PUNCHES AND SHAKES */

TweenSetup TweenSystem::PunchScale(Transform& target, glm::vec3 punch, float duration, int vibrato,
                                   float elasticity) {
    const TweenHandle handle = NewTween(TweenKind::PunchScale, target, duration);
    TweenSlot& tween = Slot(handle);
    tween.strength = punch;
    tween.swings = SwingCount(vibrato, tween.duration);
    tween.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    return {*this, handle};
}

TweenSetup TweenSystem::ShakeRotation(Transform& target, float duration, glm::vec3 strength, int vibrato,
                                      float randomness, bool fadeOut) {
    const TweenHandle handle = NewTween(TweenKind::ShakeRotation, target, duration);
    TweenSlot& tween = Slot(handle);
    tween.strength = strength;
    tween.swings = SwingCount(vibrato, tween.duration);
    tween.randomness = std::clamp(randomness, 0.0f, 180.0f);
    tween.fadeOut = fadeOut;
    return {*this, handle};
}

TweenSetup TweenSystem::ShakeRotation(Transform& target, float duration, float strength, int vibrato,
                                      float randomness, bool fadeOut) {
    return ShakeRotation(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

TweenSetup TweenSystem::ShakeScale(Transform& target, float duration, glm::vec3 strength, int vibrato,
                                   float randomness, bool fadeOut) {
    const TweenHandle handle = NewTween(TweenKind::ShakeScale, target, duration);
    TweenSlot& tween = Slot(handle);
    tween.strength = strength;
    tween.swings = SwingCount(vibrato, tween.duration);
    tween.randomness = std::clamp(randomness, 0.0f, 180.0f);
    tween.fadeOut = fadeOut;
    return {*this, handle};
}

TweenSetup TweenSystem::ShakeScale(Transform& target, float duration, float strength, int vibrato,
                                   float randomness, bool fadeOut) {
    return ShakeScale(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

/* VALUE TWEENS */

TweenSetup TweenSystem::Float(Object& owner, FloatGetter getter, FloatSetter setter, float to,
                              float duration) {
    if (!getter || !setter) {
        Log::Error("TWEENS: a float tween needs a getter and a setter; none made");
        return {*this, {}};
    }
    const TweenHandle handle = NewTween(TweenKind::Float, owner, duration);
    TweenSlot& tween = Slot(handle);
    tween.toValue = to;
    tween.getFloat = std::move(getter);
    tween.setFloat = std::move(setter);
    return {*this, handle};
}

TweenSetup TweenSystem::Text(Object& owner, TextGetter getter, TextSetter setter, std::string_view to,
                             float duration, ScrambleMode scramble, std::string_view scrambleChars) {
    if (!getter || !setter) {
        Log::Error("TWEENS: a text tween needs a getter and a setter; none made");
        return {*this, {}};
    }
    if (scramble == ScrambleMode::Custom && CountCharacters(scrambleChars) == 0) {
        Log::Error("TWEENS: custom scrambling needs characters to scramble with; the text is not scrambled");
        scramble = ScrambleMode::None;
    }
    const TweenHandle handle = NewTween(TweenKind::Text, owner, duration);
    TweenSlot& tween = Slot(handle);
    tween.toText.assign(to);
    tween.scramble = scramble;
    tween.scrambleChars.assign(scrambleChars);
    tween.getText = std::move(getter);
    tween.setText = std::move(setter);
    return {*this, handle};
}

/* SEQUENCES */

SequenceSetup TweenSystem::Sequence(Object& owner) {
    if (freeSequences_.empty()) {
        const std::size_t capacity = std::max(sequences_.size() * 2, sequences_.size() + MIN_GROWTH);
        Log::Warning("TWEENS: more than " + std::to_string(sequences_.size()) +
                     " sequences at once; room made for " + std::to_string(capacity) +
                     " (reserve more up front with SetCapacity)");
        GrowSequences(capacity);
    }
    const std::uint32_t index = freeSequences_.back();
    freeSequences_.pop_back();

    SequenceSlot& sequence = sequences_[index];
    sequence.inUse = true;
    sequence.owner = &owner;
    sequence.startTime = time_.Now();
    sequence.delay = 0.0f;
    sequence.length = 0.0;
    sequence.started = false;
    ++activeSequences_;
    playing_.push_back({true, index, sequence.generation});
    return {*this, SequenceHandle{index + 1, sequence.generation}};
}

TweenSlot* TweenSystem::Settable(TweenHandle handle, bool timing) {
    TweenSlot* tween = Find(handle);
    if (tween != nullptr && timing && tween->inSequence) {
        Log::Error("TWEENS: set a tween's delay and loops before adding it to a sequence; change ignored");
        return nullptr;
    }
    return tween;
}

SequenceSlot* TweenSystem::Editable(SequenceHandle handle) {
    SequenceSlot* sequence = Find(handle);
    if (sequence != nullptr && sequence->started) {
        Log::Error("TWEENS: a sequence cannot change once it has started; change ignored");
        return nullptr;
    }
    return sequence;
}

void TweenSystem::AppendTween(SequenceHandle sequenceHandle, TweenHandle tweenHandle) {
    SequenceSlot* sequence = Editable(sequenceHandle);
    if (sequence == nullptr) {
        return;
    }
    TweenSlot* tween = Find(tweenHandle);
    const char* refusal = AppendRefusal(tween);
    if (refusal != nullptr) {
        Log::Error(std::string("TWEENS: Append: ") + refusal);
        return;
    }
    sequence->items.push_back({sequence->length, tweenHandle, {}, false});
    sequence->length += tween->Length();
    tween->inSequence = true;
}

/* CONTROL */

bool TweenSystem::IsActive(TweenHandle handle) const {
    const TweenSlot* tween = Find(handle);
    return tween != nullptr && tween->target.Get() != nullptr;
}

bool TweenSystem::IsActive(SequenceHandle handle) const {
    const SequenceSlot* sequence = Find(handle);
    return sequence != nullptr && sequence->owner.Get() != nullptr;
}

void TweenSystem::Kill(TweenHandle handle, bool complete) {
    if (Find(handle) == nullptr) {
        return;
    }
    const UserCodeScope scope(*this);
    if (complete) {
        CompleteTween(handle.slot - 1);
    } else {
        GiveUpTween(handle.slot - 1);
    }
}

void TweenSystem::Kill(SequenceHandle handle, bool complete) {
    if (Find(handle) == nullptr) {
        return;
    }
    const UserCodeScope scope(*this);
    if (complete) {
        CompleteSequence(handle.slot - 1);
    } else {
        DropSequence(handle.slot - 1);
    }
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
    const UserCodeScope scope(*this);
    // A completion action may call back in here: each call works on its own stretch at the
    // end of the list, read by index, and trims the list back when done.
    const std::size_t first = toKill_.size();
    const ObjectId id = target.GetId();
    for (std::size_t index = 0; index < tweens_.size(); ++index) {
        const TweenSlot& tween = tweens_[index];
        if (tween.inUse && tween.target.GetId() == id) {
            toKill_.push_back({static_cast<std::uint32_t>(index + 1), tween.generation});
        }
    }
    const std::size_t last = toKill_.size();
    int killed = 0;
    for (std::size_t i = first; i < last; ++i) {
        const TweenHandle handle = toKill_[i];
        if (Find(handle) != nullptr) {
            Kill(handle, complete);
            ++killed;
        }
    }
    toKill_.resize(first);
    return killed;
}

/* FRAME */

void TweenSystem::Animate(float seconds) {
    (void)seconds;
    const UserCodeScope scope(*this);
    const double now = time_.Now();
    // Taken once: what is made during the walk takes its first step in the next frame.
    const std::size_t count = playing_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const PlayingEntry entry = playing_[i];
        if (entry.isSequence) {
            StepSequence(entry, now);
        } else {
            StepTween(entry, now);
        }
    }
    std::erase_if(playing_, [this](const PlayingEntry& entry) { return !IsCurrent(entry); });
}

void TweenSystem::StepTween(const PlayingEntry& entry, double now) {
    if (!IsCurrent(entry)) {
        return;
    }
    TweenSlot& tween = tweens_[entry.index];
    if (tween.target.Get() == nullptr) {
        GiveUpTween(entry.index);
        return;
    }
    const PlayState state = PlayTo(tween, now - tween.startTime, random_, textFrame_);
    // A setter may have killed its own tween.
    if (state == PlayState::Finished && tween.generation == entry.generation) {
        FinishTween(entry.index);
    }
}

void TweenSystem::StepSequence(const PlayingEntry& entry, double now) {
    if (!IsCurrent(entry)) {
        return;
    }
    SequenceSlot& sequence = sequences_[entry.index];
    if (sequence.owner.Get() == nullptr) {
        DropSequence(entry.index);
        return;
    }
    if (PlaySequence(entry.index, now - sequence.startTime) == SequenceState::Finished) {
        FinishSequence(entry.index);
    }
}

TweenSystem::SequenceState TweenSystem::PlaySequence(std::uint32_t index, double elapsed) {
    SequenceSlot& sequence = sequences_[index];
    const std::uint32_t generation = sequence.generation;
    sequence.started = true;
    const double time = elapsed - static_cast<double>(sequence.delay);
    if (time + TWEEN_TIME_EPSILON < 0.0) {
        return SequenceState::Playing;
    }
    // Items cannot be added once started, so `items` holds still while actions run.
    for (SequenceItem& item : sequence.items) {
        if (item.done) {
            continue;
        }
        if (time + TWEEN_TIME_EPSILON < item.start) {
            return SequenceState::Playing;
        }
        if (item.tween.IsNull()) {
            item.done = true;
            const TweenCallback action = std::move(item.action);
            if (action) {
                action();
            }
        } else if (TweenSlot* tween = Find(item.tween); tween == nullptr) {
            // Killed by its handle: the timeline goes on without it.
            item.done = true;
        } else if (tween->target.Get() == nullptr) {
            item.done = true;
            GiveUpTween(item.tween.slot - 1);
        } else {
            const PlayState state = PlayTo(*tween, time - item.start, random_, textFrame_);
            if (state != PlayState::Finished) {
                if (sequence.generation != generation) {
                    return SequenceState::Ended;
                }
                // Everything after it starts after its end.
                return SequenceState::Playing;
            }
            item.done = true;
            if (tween->generation == item.tween.generation) {
                FinishTween(item.tween.slot - 1);
            }
        }
        if (sequence.generation != generation) {
            return SequenceState::Ended;
        }
    }
    return time + TWEEN_TIME_EPSILON >= sequence.length ? SequenceState::Finished : SequenceState::Playing;
}

void TweenSystem::CompleteTween(std::uint32_t index) {
    TweenSlot& tween = tweens_[index];
    if (tween.target.Get() == nullptr) {
        GiveUpTween(index);
        return;
    }
    const std::uint32_t generation = tween.generation;
    PlayToEnd(tween, random_, textFrame_);
    if (tween.generation == generation) {
        FinishTween(index);
    }
}

void TweenSystem::FinishTween(std::uint32_t index) {
    TweenSlot& tween = tweens_[index];
    const TweenCallback action = std::move(tween.onComplete);
    GiveUpTween(index);
    if (action) {
        action();
    }
}

void TweenSystem::CompleteSequence(std::uint32_t index) {
    SequenceSlot& sequence = sequences_[index];
    const std::uint32_t generation = sequence.generation;
    if (sequence.owner.Get() == nullptr) {
        DropSequence(index);
        return;
    }
    sequence.started = true;
    for (SequenceItem& item : sequence.items) {
        if (item.done) {
            continue;
        }
        item.done = true;
        if (item.tween.IsNull()) {
            const TweenCallback action = std::move(item.action);
            if (action) {
                action();
            }
        } else if (Find(item.tween) != nullptr) {
            CompleteTween(item.tween.slot - 1);
        }
        if (sequence.generation != generation) {
            return;
        }
    }
    FinishSequence(index);
}

void TweenSystem::FinishSequence(std::uint32_t index) {
    SequenceSlot& sequence = sequences_[index];
    const TweenCallback action = std::move(sequence.onComplete);
    GiveUpSequence(index);
    if (action) {
        action();
    }
}

void TweenSystem::DropSequence(std::uint32_t index) {
    SequenceSlot& sequence = sequences_[index];
    for (SequenceItem& item : sequence.items) {
        if (!item.done && !item.tween.IsNull() && Find(item.tween) != nullptr) {
            GiveUpTween(item.tween.slot - 1);
        }
        item.done = true;
    }
    GiveUpSequence(index);
}

} // namespace sky::platform
