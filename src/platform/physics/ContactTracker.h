// ContactTracker: the collider pairs touching after each step, compared with the step before, and
// the enter, stay and exit callbacks that follow, for both sides. Holds colliders by id, so nothing
// dangles; its buffers are kept from step to step, so a warmed-up step allocates nothing, and room
// grown for a crowd of touches is given back after a long stretch of steps that needed far less.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/Collision.h"

namespace sky::platform {

class Collider;

class ContactTracker {
public:
    ContactTracker();

    /* GATHERING — once per step, between BeginStep and EndStep */
    // Where a touch was found (the physics objects of either side), so that a later step can tell
    // whether the pair stood untouched: a pair neither of whose sources moved in a step stands.
    using Source = const void*;

    void BeginStep();
    // One point where `a` and `b` touch. The point is seen from `a` (its normal points from `b`
    // towards `a`); `relativeVelocity` is a's velocity minus b's. Trigger pairs need no point.
    void AddTouch(const Collider& a, const Collider& b, bool trigger, const ContactPoint& pointOnA,
                  glm::vec3 relativeVelocity, Source sourceOfA, Source sourceOfB);
    // Compares the step's pairs with the last step's and queues the callbacks; every pair was
    // gathered afresh.
    void EndStep();
    // The same after a step in which only the sources in `moved` (sorted, no repeats) moved: a
    // pair of the last step with neither source among them was not gathered again and stands as
    // it was. Such pairs are neither visited nor copied, unless stays are heard.
    void EndStep(std::span<const Source> moved);

    /* DELIVERY */
    // Calls the queued callbacks on both sides of each pair, in a fixed order. A side that has left
    // physics meanwhile (disabled, deactivated or destroyed by an earlier callback) hears nothing
    // more, and neither does its partner about that pair.
    void Deliver();

    // A collider left physics: its pairs end without an exit, so a return later is a new enter.
    void Forget(const Collider& collider);

    // Pairs touching after the last step.
    [[nodiscard]] std::size_t PairCount() const { return order_.size(); }
    // The room its buffers hold, in bytes: what a crowd grew shows here until it is given back.
    [[nodiscard]] std::size_t ReservedBytes() const;

private:
    // A collider's id packed into one number (index high, generation low), so that pairs sort and
    // compare as plain integers; `a` is always the smaller.
    using Key = std::uint64_t;
    // A touch is sorted by its pair alone, through a small record that points at the rest, so the
    // sort moves a third of the bytes; the order it leaves is the one sorting whole touches would.
    struct Touch {
        ContactPoint point;
        glm::vec3 relativeVelocity;
        Source sourceA;
        Source sourceB;
    };
    struct TouchKey {
        Key a;
        Key b;
        bool trigger;
        std::uint32_t touch;
    };
    struct Pair {
        Key a;
        Key b;
        bool trigger;
        std::uint32_t firstPoint;
        std::uint32_t pointCount;
        glm::vec3 relativeVelocity;
        Source sourceA;
        Source sourceB;
    };
    enum class EventKind : std::uint8_t {
        CollisionEnter,
        CollisionExit,
        TriggerEnter,
        TriggerStay,
        TriggerExit
    };
    struct Event {
        EventKind kind;
        Key a;
        Key b;
        std::uint32_t firstPoint;
        std::uint32_t pointCount;
        glm::vec3 relativeVelocity;
    };

    // Where a pair of the last step is kept. A pair keeps its slot for as long as it lasts, so a
    // standing pair is never moved or copied; the order of the pairs is kept apart, as slots.
    using Slot = std::uint32_t;
    static constexpr Slot NoSlot = ~Slot{0};
    struct Kept {
        Pair pair;
        // Its neighbours in the lists of the pairs of each side's source ([0] for sourceA).
        std::array<Slot, 2> next;
        std::array<Slot, 2> prev;
        // The step (mark_) in which it was last gathered again or found ended.
        std::uint32_t mark;
    };
    // The first of a source's pairs, in a table by source (open addressing; no source: empty).
    struct SourceHead {
        Source source;
        Slot head;
    };

    // Runs of the step's touches of one pair become one pair in `gathered_`.
    void GatherPairs();
    // The whole merge: every pair of the last step is visited, and stands when `stood` says so.
    template <class StoodTest> void MergeAll(StoodTest stood);
    // Only the gathered pairs and those of the moved sources are looked at.
    void MergeMoved(std::span<const Source> moved);

    /* KEPT PAIRS */
    [[nodiscard]] const Pair& PairAt(Slot slot) const { return kept_[slot].pair; }
    // The slot of a pair of the last step, or NoSlot.
    [[nodiscard]] Slot Find(const Pair& pair) const;
    Slot Keep(const Pair& pair);
    void Drop(Slot slot);
    // A pair gathered again: its slot takes what the step found.
    void Refresh(Slot slot, const Pair& gathered);
    void Link(Slot slot);
    void Unlink(Slot slot);
    [[nodiscard]] int SideOf(Slot slot, Source source) const {
        return kept_[slot].pair.sourceA == source ? 0 : 1;
    }
    [[nodiscard]] std::size_t HomeOf(Source source) const;
    // The head entry of a source's list, or null when it has no pairs.
    [[nodiscard]] SourceHead* FindHead(Source source);
    SourceHead& AddHead(Source source);
    void RemoveHead(SourceHead& entry);
    // Lays the table out anew with room for `capacity` sources, and every kept pair's links.
    void RebuildHeads(std::size_t capacity);
    // Moves the kept pairs to the first slots, in pair order, in room for `capacity` of them.
    void CompactKept(std::size_t capacity);

    void Queue(EventKind kind, const Pair& pair);
    // Shrinks the buffers a crowd grew once steps have needed far less of them for long enough.
    void GiveBackSpareRoom();
    void DeliverCollision(const Event& event, Collider& a, Collider& b);
    void DeliverTrigger(const Event& event, Collider& a, Collider& b);

    std::vector<Touch> touches_;
    std::vector<TouchKey> touchKeys_;
    std::vector<ContactPoint> points_;
    // Sorted by (a, b, trigger), with a before b in id order: the pairs gathered in this step.
    std::vector<Pair> gathered_;
    // The pairs after the last step, in their slots, and their slots sorted like `gathered_`
    // (with room for the next order while it is made).
    std::vector<Kept> kept_;
    std::vector<Slot> freeSlots_;
    std::vector<Slot> order_;
    std::vector<Slot> nextOrder_;
    std::vector<SourceHead> heads_;
    std::size_t headCount_ = 0;
    std::uint32_t mark_ = 0;
    // A step's pairs that began and ended, for the merge of moved sources.
    std::vector<Pair> begun_;
    std::vector<Slot> ended_;
    std::vector<Event> events_;
    // The points of the pair being delivered, turned to face the second side.
    std::vector<ContactPoint> flipped_;
    // Steps in a row that used less than a quarter of a buffer grown past its starting room.
    int quietSteps_ = 0;
};

} // namespace sky::platform
