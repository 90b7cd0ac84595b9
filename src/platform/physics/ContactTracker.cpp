// Pairs sorted by collider id, compared step to step. Pairs whose objects nothing touched in a step
// stand in their slots without being gathered again, and a step in which only some objects moved
// looks only at those objects' pairs, found through a list of pairs per object.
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
// Two sides a pair: room for every side of the starting pairs at half load.
constexpr std::size_t InitialHeads = 4 * InitialPairs;
constexpr std::size_t InitialChanges = 64;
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
    kept_.reserve(InitialPairs);
    freeSlots_.reserve(InitialPairs);
    order_.reserve(InitialPairs);
    nextOrder_.reserve(InitialPairs);
    heads_.assign(InitialHeads, SourceHead{nullptr, NoSlot});
    events_.reserve(InitialPairs);
    begun_.reserve(InitialChanges);
    ended_.reserve(InitialChanges);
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
    nextOrder_.clear();
    events_.clear();
    std::size_t now = 0;
    std::size_t before = 0;
    while (now < gathered_.size() || before < order_.size()) {
        if (now == gathered_.size() ||
            (before < order_.size() && PairOrder(PairAt(order_[before]), gathered_[now]))) {
            const Slot slot = order_[before++];
            Pair& was = kept_[slot].pair;
            if (stood(was)) {
                // Its points were only ever needed by its enter.
                was.pointCount = 0;
                nextOrder_.push_back(slot);
                if (was.trigger && staysHeard) {
                    Queue(EventKind::TriggerStay, was);
                }
            } else {
                Queue(was.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, was);
                Drop(slot);
            }
        } else if (before == order_.size() || PairOrder(gathered_[now], PairAt(order_[before]))) {
            const Pair& begun = gathered_[now++];
            Queue(begun.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, begun);
            nextOrder_.push_back(Keep(begun));
        } else {
            const Pair& going = gathered_[now++];
            const Slot slot = order_[before++];
            Refresh(slot, going);
            if (going.trigger && staysHeard) {
                Queue(EventKind::TriggerStay, going);
            }
            nextOrder_.push_back(slot);
        }
    }
    std::swap(order_, nextOrder_);
    // The next order is made in the other list: it has the same room, so it never grows later.
    nextOrder_.reserve(order_.capacity());
}

void ContactTracker::MergeMoved(std::span<const Source> moved) {
    // With no stays heard, a standing pair asks for nothing: only what began and what ended
    // changes the list, and the events are those two, in pair order as the whole merge gives.
    if (++mark_ == 0) {
        for (Kept& kept : kept_) {
            kept.mark = 0;
        }
        mark_ = 1;
    }
    events_.clear();
    begun_.clear();
    ended_.clear();
    for (const Pair& pair : gathered_) {
        if (const Slot slot = Find(pair); slot != NoSlot) {
            Refresh(slot, pair);
            kept_[slot].mark = mark_;
        } else {
            begun_.push_back(pair);
        }
    }
    // The pairs of a moved source that were not gathered again have ended.
    for (const Source source : moved) {
        const SourceHead* entry = FindHead(source);
        if (entry == nullptr) {
            continue;
        }
        for (Slot slot = entry->head; slot != NoSlot; slot = kept_[slot].next[SideOf(slot, source)]) {
            if (kept_[slot].mark != mark_) {
                kept_[slot].mark = mark_;
                ended_.push_back(slot);
            }
        }
    }
    if (begun_.empty() && ended_.empty()) {
        return;
    }
    std::sort(ended_.begin(), ended_.end(),
              [this](Slot x, Slot y) { return PairOrder(PairAt(x), PairAt(y)); });

    // The events, in pair order.
    std::size_t began = 0;
    std::size_t end = 0;
    while (began < begun_.size() || end < ended_.size()) {
        if (end == ended_.size() ||
            (began < begun_.size() && PairOrder(begun_[began], PairAt(ended_[end])))) {
            const Pair& pair = begun_[began++];
            Queue(pair.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, pair);
        } else {
            const Pair& pair = PairAt(ended_[end++]);
            Queue(pair.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, pair);
        }
    }

    // Few pairs begin or end in a step: each goes in or out of the order in its place, which
    // moves only the slot numbers after it.
    const auto placeOf = [this](const Pair& pair) {
        return std::lower_bound(order_.begin(), order_.end(), pair,
                                [this](Slot x, const Pair& y) { return PairOrder(PairAt(x), y); });
    };
    for (const Slot slot : ended_) {
        order_.erase(placeOf(PairAt(slot)));
        Drop(slot);
    }
    for (const Pair& pair : begun_) {
        const auto place = placeOf(pair);
        order_.insert(place, Keep(pair));
    }
    nextOrder_.reserve(order_.capacity());
}

/* KEPT PAIRS */

ContactTracker::Slot ContactTracker::Find(const Pair& pair) const {
    const auto at = std::lower_bound(order_.begin(), order_.end(), pair,
                                     [this](Slot x, const Pair& y) { return PairOrder(PairAt(x), y); });
    return at != order_.end() && SamePair(PairAt(*at), pair) ? *at : NoSlot;
}

ContactTracker::Slot ContactTracker::Keep(const Pair& pair) {
    Slot slot = NoSlot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        kept_[slot] = {pair, {NoSlot, NoSlot}, {NoSlot, NoSlot}, 0};
    } else {
        slot = static_cast<Slot>(kept_.size());
        kept_.push_back({pair, {NoSlot, NoSlot}, {NoSlot, NoSlot}, 0});
        // Room for every slot to be freed, so that ending pairs never grows anything.
        freeSlots_.reserve(kept_.capacity());
    }
    Link(slot);
    return slot;
}

void ContactTracker::Drop(Slot slot) {
    Unlink(slot);
    freeSlots_.push_back(slot);
}

void ContactTracker::Refresh(Slot slot, const Pair& gathered) {
    Pair& kept = kept_[slot].pair;
    if (kept.sourceA != gathered.sourceA || kept.sourceB != gathered.sourceB) {
        // Its colliders were made again as other objects.
        Unlink(slot);
        kept = gathered;
        Link(slot);
        return;
    }
    kept = gathered;
}

void ContactTracker::Link(Slot slot) {
    Kept& kept = kept_[slot];
    for (int side = 0; side < 2; ++side) {
        const Source source = side == 0 ? kept.pair.sourceA : kept.pair.sourceB;
        if (side == 1 && source == kept.pair.sourceA) {
            break;
        }
        SourceHead& entry = AddHead(source);
        kept.next[side] = entry.head;
        kept.prev[side] = NoSlot;
        if (entry.head != NoSlot) {
            kept_[entry.head].prev[SideOf(entry.head, source)] = slot;
        }
        entry.head = slot;
    }
}

void ContactTracker::Unlink(Slot slot) {
    Kept& kept = kept_[slot];
    for (int side = 0; side < 2; ++side) {
        const Source source = side == 0 ? kept.pair.sourceA : kept.pair.sourceB;
        if (side == 1 && source == kept.pair.sourceA) {
            break;
        }
        const Slot prev = kept.prev[side];
        const Slot next = kept.next[side];
        if (next != NoSlot) {
            kept_[next].prev[SideOf(next, source)] = prev;
        }
        if (prev != NoSlot) {
            kept_[prev].next[SideOf(prev, source)] = next;
        } else if (SourceHead* entry = FindHead(source)) {
            entry->head = next;
            if (next == NoSlot) {
                RemoveHead(*entry);
            }
        }
    }
}

std::size_t ContactTracker::HomeOf(Source source) const {
    // Objects are at least 16 bytes apart: the low bits say nothing.
    const auto bits = reinterpret_cast<std::uintptr_t>(source) >> 4;
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (heads_.size() - 1);
}

ContactTracker::SourceHead* ContactTracker::FindHead(Source source) {
    for (std::size_t i = HomeOf(source);; i = (i + 1) & (heads_.size() - 1)) {
        SourceHead& entry = heads_[i];
        if (entry.source == source) {
            return &entry;
        }
        if (entry.source == nullptr) {
            return nullptr;
        }
    }
}

ContactTracker::SourceHead& ContactTracker::AddHead(Source source) {
    if (SourceHead* entry = FindHead(source)) {
        return *entry;
    }
    if (2 * (headCount_ + 1) > heads_.size()) {
        RebuildHeads(2 * heads_.size());
        if (SourceHead* entry = FindHead(source)) {
            return *entry;
        }
    }
    std::size_t i = HomeOf(source);
    while (heads_[i].source != nullptr) {
        i = (i + 1) & (heads_.size() - 1);
    }
    heads_[i] = {source, NoSlot};
    ++headCount_;
    return heads_[i];
}

void ContactTracker::RemoveHead(SourceHead& entry) {
    // Linear probing: the entries after the hole that could sit in it move up, so that every
    // search still meets its entry before an empty one.
    const std::size_t mask = heads_.size() - 1;
    std::size_t hole = static_cast<std::size_t>(&entry - heads_.data());
    heads_[hole] = {nullptr, NoSlot};
    --headCount_;
    for (std::size_t i = (hole + 1) & mask; heads_[i].source != nullptr; i = (i + 1) & mask) {
        const std::size_t home = HomeOf(heads_[i].source);
        // It may move to the hole if the hole lies on its way from home (cyclically).
        const bool onTheWay = ((i - home) & mask) >= ((i - hole) & mask);
        if (onTheWay) {
            heads_[hole] = heads_[i];
            heads_[i] = {nullptr, NoSlot};
            hole = i;
        }
    }
}

void ContactTracker::RebuildHeads(std::size_t capacity) {
    std::vector<SourceHead> fresh(capacity, SourceHead{nullptr, NoSlot});
    heads_.swap(fresh);
    headCount_ = 0;
    for (const Slot slot : order_) {
        Link(slot);
    }
}

void ContactTracker::CompactKept(std::size_t capacity) {
    std::vector<Kept> compact;
    compact.reserve(capacity);
    for (Slot& slot : order_) {
        compact.push_back(kept_[slot]);
        slot = static_cast<Slot>(compact.size() - 1);
    }
    kept_.swap(compact);
    std::vector<Slot> noFreeSlots;
    noFreeSlots.reserve(kept_.capacity());
    freeSlots_.swap(noFreeSlots);
}

void ContactTracker::GiveBackSpareRoom() {
    const bool grown = touches_.capacity() > InitialTouches || points_.capacity() > InitialTouches ||
                       gathered_.capacity() > InitialPairs || kept_.capacity() > InitialPairs ||
                       order_.capacity() > InitialPairs || heads_.size() > InitialHeads ||
                       events_.capacity() > InitialPairs || flipped_.capacity() > InitialFlipped ||
                       begun_.capacity() > InitialChanges || ended_.capacity() > InitialChanges;
    const bool crowded = Crowded(touches_, InitialTouches) || Crowded(points_, InitialTouches) ||
                         Crowded(gathered_, InitialPairs) || Crowded(order_, InitialPairs) ||
                         (heads_.size() > InitialHeads && 4 * headCount_ > heads_.size()) ||
                         Crowded(events_, InitialPairs) || Crowded(flipped_, InitialFlipped) ||
                         Crowded(begun_, InitialChanges) || Crowded(ended_, InitialChanges);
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
    const std::size_t pairs = std::max(InitialPairs, 2 * std::max(gathered_.size(), order_.size()));
    ShrinkTo(gathered_, pairs);
    if (kept_.capacity() > pairs) {
        CompactKept(pairs);
    }
    ShrinkTo(order_, pairs);
    ShrinkTo(nextOrder_, pairs);
    std::size_t heads = InitialHeads;
    while (heads < 4 * headCount_) {
        heads *= 2;
    }
    // Made anew after any compaction: the slots the links name may have moved.
    RebuildHeads(std::min(heads, heads_.size()));
    ShrinkTo(events_, std::max(InitialPairs, 2 * events_.size()));
    ShrinkTo(flipped_, InitialFlipped);
    ShrinkTo(begun_, InitialChanges);
    ShrinkTo(ended_, InitialChanges);
}

std::size_t ContactTracker::ReservedBytes() const {
    return touches_.capacity() * sizeof(Touch) + points_.capacity() * sizeof(ContactPoint) +
           gathered_.capacity() * sizeof(Pair) + kept_.capacity() * sizeof(Kept) +
           (freeSlots_.capacity() + order_.capacity() + nextOrder_.capacity()) * sizeof(Slot) +
           heads_.size() * sizeof(SourceHead) + events_.capacity() * sizeof(Event) +
           flipped_.capacity() * sizeof(ContactPoint) + begun_.capacity() * sizeof(Pair) +
           ended_.capacity() * sizeof(Slot);
}

void ContactTracker::Queue(EventKind kind, const Pair& pair) {
    events_.push_back({kind, pair.a, pair.b, pair.firstPoint, pair.pointCount, pair.relativeVelocity});
}

void ContactTracker::Deliver() {
    // Callbacks may leave or join physics, which edits the kept pairs but never the queued events.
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
    std::erase_if(order_, [this, key](Slot slot) {
        const Pair& pair = PairAt(slot);
        if (pair.a != key && pair.b != key) {
            return false;
        }
        Drop(slot);
        return true;
    });
}

} // namespace sky::platform
