// Pairs sorted by collider id, compared step to step with one merge walk; pairs whose objects
// nothing touched in a step stand in their place without being gathered again.
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace sky::platform {

namespace {

// Room for a busy scene before the first growth; growth after that is rare.
constexpr std::size_t InitialTouches = 1024;
constexpr std::size_t InitialPairs = 512;
constexpr std::size_t InitialFlipped = 64;
// A crowd (a long level's weapons piled into one spot, each touching all the others) can need ten
// times the usual room for a while. What it grew is given back once this many steps in a row have
// used less than a quarter of it: a minute of game time, so that a scene that needs its room again
// soon keeps it, and a run of thousands of levels does not keep its most crowded moment's memory.
constexpr int QuietStepsBeforeGivingBack = 3000;

// Room for `wanted` records (or for what `records` holds, if more), contents kept.
template <class Record> void ShrinkTo(std::vector<Record>& records, std::size_t wanted) {
    wanted = std::max(wanted, records.size());
    if (records.capacity() <= wanted) {
        return;
    }
    std::vector<Record> smaller;
    smaller.reserve(wanted);
    smaller.assign(records.begin(), records.end());
    records.swap(smaller);
}

template <class Record> bool Crowded(const std::vector<Record>& records, std::size_t initial) {
    return records.capacity() > initial && records.size() * 4 > records.capacity();
}

std::uint64_t KeyOf(const Collider& collider) {
    const ObjectId id = collider.GetId();
    return (std::uint64_t{id.index} << 32) | id.generation;
}

// By (a, b, trigger) and nothing else: a touch's index in its key must not decide where it goes.
template <class X, class Y> bool PairOrder(const X& x, const Y& y) {
    if (x.a != y.a) {
        return x.a < y.a;
    }
    if (x.b != y.b) {
        return x.b < y.b;
    }
    return x.trigger < y.trigger;
}

template <class X, class Y> bool SamePair(const X& x, const Y& y) {
    return x.a == y.a && x.b == y.b && x.trigger == y.trigger;
}

// By source (its address: any fixed order will do, nothing is delivered in it), then by pair.
template <class Side> bool SourceOrder(const Side& x, const Side& y) {
    if (x.source != y.source) {
        return std::less<>()(x.source, y.source);
    }
    return PairOrder(x, y);
}

template <class Side> bool SameSide(const Side& x, const Side& y) {
    return x.source == y.source && SamePair(x, y);
}

// The collider behind a key, while it still takes part in physics.
// NOTE: an id outlives its object only as an id that resolves to nothing (its slot's generation
// moves on), so whatever it resolves to is the very collider it was taken from.
Collider* Live(std::uint64_t key) {
    const ObjectId id{static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)};
    auto* collider = static_cast<Collider*>(Object::Resolve(id));
    return collider && collider->IsInPhysics() ? collider : nullptr;
}

// Hands the callback to the enabled components of one entity whose type overrides its hook. A
// callback may add components: the ones added meanwhile wait for the next contact.
template <class Call> void ToEntity(Entity& entity, HookMask hook, Call&& call) {
    const std::size_t count = entity.GetComponentCount();
    for (std::size_t i = 0; i < count && i < entity.GetComponentCount(); ++i) {
        Component& component = entity.GetComponentAt(i);
        if ((component.GetType().Hooks() & hook) != 0 && component.IsActiveAndEnabled()) {
            call(component);
        }
    }
}

// One side hears it on its collider's entity and, when different, on its body's entity; it stops
// as soon as its own collider has left physics. The other side leaving meanwhile (an explosive
// that switches its collider off as it goes off) does not undo a contact that happened in the
// step: the weapon that struck it still hears of it.
template <class Call> void ToSide(Collider& side, HookMask hook, Call&& call) {
    Entity& own = side.GetEntity();
    ToEntity(own, hook, call);
    if (!side.IsInPhysics()) {
        return;
    }
    RigidBody* body = side.GetAttachedRigidBody();
    if (body && &body->GetEntity() != &own) {
        ToEntity(body->GetEntity(), hook, call);
    }
}

} // namespace

ContactTracker::ContactTracker() {
    touches_.reserve(InitialTouches);
    touchKeys_.reserve(InitialTouches);
    points_.reserve(InitialTouches);
    flipped_.reserve(InitialFlipped);
    gathered_.reserve(InitialPairs);
    current_.reserve(InitialPairs);
    previous_.reserve(InitialPairs);
    events_.reserve(InitialPairs);
    bySource_.reserve(2 * InitialPairs);
    begun_.reserve(InitialPairs);
    ended_.reserve(InitialPairs);
}

void ContactTracker::BeginStep() {
    touches_.clear();
    touchKeys_.clear();
}

void ContactTracker::AddTouch(const Collider& a, const Collider& b, bool trigger,
                              const ContactPoint& pointOnA, glm::vec3 relativeVelocity, Source sourceOfA,
                              Source sourceOfB) {
    TouchKey key{KeyOf(a), KeyOf(b), trigger, static_cast<std::uint32_t>(touches_.size())};
    Touch touch{pointOnA, relativeVelocity, sourceOfA, sourceOfB};
    if (key.b < key.a) {
        std::swap(key.a, key.b);
        std::swap(touch.sourceA, touch.sourceB);
        touch.point.normal = -touch.point.normal;
        touch.relativeVelocity = -touch.relativeVelocity;
    }
    touchKeys_.push_back(key);
    touches_.push_back(touch);
}

void ContactTracker::GatherPairs() {
    // A lambda rather than the function itself, so that the compare is inlined.
    std::sort(touchKeys_.begin(), touchKeys_.end(),
              [](const TouchKey& x, const TouchKey& y) { return PairOrder(x, y); });

    // Runs of touches of one pair become one pair with its points side by side.
    gathered_.clear();
    points_.clear();
    for (const TouchKey& key : touchKeys_) {
        const Touch& touch = touches_[key.touch];
        if (gathered_.empty() || !SamePair(gathered_.back(), key)) {
            gathered_.push_back({key.a, key.b, key.trigger, static_cast<std::uint32_t>(points_.size()), 0,
                                 touch.relativeVelocity, touch.sourceA, touch.sourceB});
        }
        if (!key.trigger) {
            points_.push_back(touch.point);
            ++gathered_.back().pointCount;
        }
    }
}

void ContactTracker::EndStep() {
    GatherPairs();
    MergeAll([](const Pair&) { return false; });
    GiveBackSpareRoom();
}

void ContactTracker::EndStep(std::span<const Source> moved) {
    GatherPairs();
    if (Component::TriggerStayListeners() > 0) {
        // Every standing trigger pair is heard: each one is visited anyway.
        const auto still = [moved](Source source) {
            return !std::binary_search(moved.begin(), moved.end(), source);
        };
        MergeAll([&](const Pair& pair) { return still(pair.sourceA) && still(pair.sourceB); });
    } else {
        MergeMoved(moved);
    }
    GiveBackSpareRoom();
}

template <class StoodTest> void ContactTracker::MergeAll(StoodTest stood) {
    // Both lists are sorted: one walk finds what began, what goes on and what ended. A pair of
    // the last step that was not gathered again either stood untouched (and goes on, in its
    // place) or ended. Stays are the bulk of a step's pairs and usually nobody hears them.
    const bool staysHeard = Component::TriggerStayListeners() > 0;
    current_.clear();
    events_.clear();
    std::size_t now = 0;
    std::size_t before = 0;
    while (now < gathered_.size() || before < previous_.size()) {
        if (now == gathered_.size() ||
            (before < previous_.size() && PairOrder(previous_[before], gathered_[now]))) {
            Pair& was = previous_[before++];
            if (stood(was)) {
                // Its points were only ever needed by its enter.
                was.pointCount = 0;
                current_.push_back(was);
                if (was.trigger && staysHeard) {
                    Queue(EventKind::TriggerStay, was);
                }
            } else {
                Queue(was.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, was);
            }
        } else if (before == previous_.size() || PairOrder(gathered_[now], previous_[before])) {
            const Pair& begun = gathered_[now++];
            Queue(begun.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, begun);
            current_.push_back(begun);
        } else {
            const Pair& going = gathered_[now++];
            ++before;
            if (going.trigger && staysHeard) {
                Queue(EventKind::TriggerStay, going);
            }
            current_.push_back(going);
        }
    }
    std::swap(previous_, current_);
    bySourceStale_ = true;
}

void ContactTracker::IndexBySource() {
    bySource_.clear();
    for (const Pair& pair : previous_) {
        bySource_.push_back({pair.sourceA, pair.a, pair.b, pair.trigger});
        bySource_.push_back({pair.sourceB, pair.a, pair.b, pair.trigger});
    }
    std::sort(bySource_.begin(), bySource_.end(),
              [](const SourcePair& x, const SourcePair& y) { return SourceOrder(x, y); });
    bySourceStale_ = false;
}

void ContactTracker::MergeMoved(std::span<const Source> moved) {
    // With no stays heard, a standing pair asks for nothing: only what began and what ended
    // changes the list, and the events are those two, in pair order as the whole merge gives.
    if (bySourceStale_) {
        IndexBySource();
    }
    events_.clear();
    begun_.clear();
    ended_.clear();
    const auto findBefore = [this](const auto& pair) {
        const auto at = std::lower_bound(previous_.begin(), previous_.end(), pair,
                                         [](const Pair& x, const auto& y) { return PairOrder(x, y); });
        return at != previous_.end() && SamePair(*at, pair) ? at : previous_.end();
    };
    for (const Pair& pair : gathered_) {
        if (const auto going = findBefore(pair); going != previous_.end()) {
            *going = pair;
        } else {
            begun_.push_back(pair);
        }
    }
    // The pairs of a moved source that were not gathered again have ended.
    for (const Source source : moved) {
        auto entry = std::lower_bound(bySource_.begin(), bySource_.end(), source,
                                      [](const SourcePair& x, Source y) { return x.source < y; });
        for (; entry != bySource_.end() && entry->source == source; ++entry) {
            const bool gathered =
                std::binary_search(gathered_.begin(), gathered_.end(), *entry,
                                   [](const auto& x, const auto& y) { return PairOrder(x, y); });
            if (const auto was = findBefore(*entry); !gathered && was != previous_.end()) {
                ended_.push_back(*was);
            }
        }
    }
    if (begun_.empty() && ended_.empty()) {
        return;
    }
    const auto byPair = [](const Pair& x, const Pair& y) { return PairOrder(x, y); };
    std::sort(ended_.begin(), ended_.end(), byPair);
    ended_.erase(std::unique(ended_.begin(), ended_.end(),
                             [](const Pair& x, const Pair& y) { return SamePair(x, y); }),
                 ended_.end());

    // The events, in pair order.
    std::size_t began = 0;
    std::size_t end = 0;
    while (began < begun_.size() || end < ended_.size()) {
        if (end == ended_.size() || (began < begun_.size() && PairOrder(begun_[began], ended_[end]))) {
            const Pair& pair = begun_[began++];
            Queue(pair.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, pair);
        } else {
            const Pair& pair = ended_[end++];
            Queue(pair.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, pair);
        }
    }
    // Few pairs begin or end in a step: each goes in or out in its place, which moves the tail
    // of the list in one copy rather than visiting every pair.
    const auto findPlace = [this](const Pair& pair) {
        return std::lower_bound(previous_.begin(), previous_.end(), pair,
                                [](const Pair& x, const Pair& y) { return PairOrder(x, y); });
    };
    for (const Pair& pair : ended_) {
        previous_.erase(findPlace(pair));
    }
    for (const Pair& pair : begun_) {
        previous_.insert(findPlace(pair), pair);
    }

    // The index loses the sides of what ended and gains those of what began.
    const auto bySide = [](const SourcePair& x, const SourcePair& y) { return SourceOrder(x, y); };
    for (const Pair& pair : ended_) {
        for (const Source source : {pair.sourceA, pair.sourceB}) {
            const SourcePair side{source, pair.a, pair.b, pair.trigger};
            const auto at = std::lower_bound(bySource_.begin(), bySource_.end(), side, bySide);
            if (at != bySource_.end() && SameSide(*at, side)) {
                bySource_.erase(at);
            }
        }
    }
    for (const Pair& pair : begun_) {
        for (const Source source : {pair.sourceA, pair.sourceB}) {
            const SourcePair side{source, pair.a, pair.b, pair.trigger};
            bySource_.insert(std::lower_bound(bySource_.begin(), bySource_.end(), side, bySide), side);
        }
    }
}

void ContactTracker::GiveBackSpareRoom() {
    const bool grown = touches_.capacity() > InitialTouches || points_.capacity() > InitialTouches ||
                       gathered_.capacity() > InitialPairs || current_.capacity() > InitialPairs ||
                       previous_.capacity() > InitialPairs || events_.capacity() > InitialPairs ||
                       flipped_.capacity() > InitialFlipped || bySource_.capacity() > 2 * InitialPairs ||
                       begun_.capacity() > InitialPairs || ended_.capacity() > InitialPairs;
    const bool crowded = Crowded(touches_, InitialTouches) || Crowded(points_, InitialTouches) ||
                         Crowded(gathered_, InitialPairs) || Crowded(current_, InitialPairs) ||
                         Crowded(previous_, InitialPairs) || Crowded(events_, InitialPairs) ||
                         Crowded(flipped_, InitialFlipped) || Crowded(bySource_, 2 * InitialPairs) ||
                         Crowded(begun_, InitialPairs) || Crowded(ended_, InitialPairs);
    if (!grown || crowded) {
        quietSteps_ = 0;
        return;
    }
    if (++quietSteps_ < QuietStepsBeforeGivingBack) {
        return;
    }
    quietSteps_ = 0;
    // Twice what the last step used, so that the usual load does not grow them again at once.
    ShrinkTo(touches_, std::max(InitialTouches, 2 * touches_.size()));
    ShrinkTo(points_, std::max(InitialTouches, 2 * points_.size()));
    const std::size_t pairs = std::max(InitialPairs, 2 * std::max(gathered_.size(), previous_.size()));
    ShrinkTo(gathered_, pairs);
    ShrinkTo(current_, pairs);
    ShrinkTo(previous_, pairs);
    ShrinkTo(events_, std::max(InitialPairs, 2 * events_.size()));
    ShrinkTo(flipped_, InitialFlipped);
    ShrinkTo(bySource_, 2 * pairs);
    ShrinkTo(begun_, InitialPairs);
    ShrinkTo(ended_, InitialPairs);
}

std::size_t ContactTracker::ReservedBytes() const {
    return touches_.capacity() * sizeof(Touch) + points_.capacity() * sizeof(ContactPoint) +
           (gathered_.capacity() + current_.capacity() + previous_.capacity()) * sizeof(Pair) +
           events_.capacity() * sizeof(Event) + flipped_.capacity() * sizeof(ContactPoint) +
           bySource_.capacity() * sizeof(SourcePair) + (begun_.capacity() + ended_.capacity()) * sizeof(Pair);
}

void ContactTracker::Queue(EventKind kind, const Pair& pair) {
    events_.push_back({kind, pair.a, pair.b, pair.firstPoint, pair.pointCount, pair.relativeVelocity});
}

void ContactTracker::Deliver() {
    // Callbacks may leave or join physics, which edits `previous_` but never the queued events.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const Event& event = events_[i];
        Collider* a = Live(event.a);
        Collider* b = Live(event.b);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        switch (event.kind) {
        case EventKind::CollisionEnter:
        case EventKind::CollisionExit:
            DeliverCollision(event, *a, *b);
            break;
        case EventKind::TriggerEnter:
        case EventKind::TriggerStay:
        case EventKind::TriggerExit:
            DeliverTrigger(event, *a, *b);
            break;
        }
    }
    events_.clear();
}

void ContactTracker::DeliverCollision(const Event& event, Collider& a, Collider& b) {
    const bool enter = event.kind == EventKind::CollisionEnter;
    const std::span<const ContactPoint> pointsOnA =
        enter ? std::span<const ContactPoint>(points_).subspan(event.firstPoint, event.pointCount)
              : std::span<const ContactPoint>();
    const glm::vec3 velocity = enter ? event.relativeVelocity : glm::vec3(0.0f);
    auto hook = enter ? &Component::OnCollisionEnter : &Component::OnCollisionExit;
    const HookMask heard = enter ? HookCollisionEnter : HookCollisionExit;

    const Collision forA(a, b, pointsOnA, velocity);
    ToSide(a, heard, [&](Component& c) { (c.*hook)(forA); });
    if (!b.IsInPhysics()) {
        return;
    }

    flipped_.assign(pointsOnA.begin(), pointsOnA.end());
    for (ContactPoint& point : flipped_) {
        point.normal = -point.normal;
    }
    const Collision forB(b, a, flipped_, -velocity);
    ToSide(b, heard, [&](Component& c) { (c.*hook)(forB); });
}

void ContactTracker::DeliverTrigger(const Event& event, Collider& a, Collider& b) {
    auto hook = event.kind == EventKind::TriggerEnter  ? &Component::OnTriggerEnter
                : event.kind == EventKind::TriggerStay ? &Component::OnTriggerStay
                                                       : &Component::OnTriggerExit;
    const HookMask heard = event.kind == EventKind::TriggerEnter  ? HookTriggerEnter
                           : event.kind == EventKind::TriggerStay ? HookTriggerStay
                                                                  : HookTriggerExit;
    ToSide(a, heard, [&](Component& c) { (c.*hook)(b); });
    if (!b.IsInPhysics()) {
        return;
    }
    ToSide(b, heard, [&](Component& c) { (c.*hook)(a); });
}

void ContactTracker::Forget(const Collider& collider) {
    const std::uint64_t key = KeyOf(collider);
    std::erase_if(previous_, [key](const Pair& pair) { return pair.a == key || pair.b == key; });
    std::erase_if(bySource_, [key](const SourcePair& side) { return side.a == key || side.b == key; });
}

} // namespace sky::platform
