// Raising must not touch the heap: this binary counts global operator new calls, and raises
// with records that own no memory.
#include <gtest/gtest.h>

#include "platform/events/EventBus.h"
#include "platform/events/GameEvent.h"
#include "platform/events/PointsEvent.h"
#include "support/AllocationCounter.h"

namespace sky::platform {
namespace {

// Adds up points; the first one also drops the second from the list mid-delivery when asked.
class Tally final : public EventListener<PointsEvent> {
public:
    void OnEvent(const PointsEvent& event) override {
        total += event.Points;
        if (bus != nullptr && victim != nullptr) {
            bus->Unsubscribe(*victim);
            victim = nullptr;
        }
    }
    int total = 0;
    EventBus* bus = nullptr;
    Tally* victim = nullptr;
};

TEST(EventBusAllocation, RaisingAllocatesNothingEvenWhenAListenerLeavesMidDelivery) {
    EventBus bus;
    Tally tallies[8];
    for (Tally& tally : tallies) {
        bus.Subscribe(tally);
    }
    // Steady state: every kind used below has been seen once.
    bus.Raise(PointsEvent{PointsMethod::Add, 0});

    const testing::AllocationScope heap;
    for (int i = 0; i < 100; ++i) {
        bus.Raise(PointsEvent{PointsMethod::Add, 1});
    }
    tallies[0].bus = &bus;
    tallies[0].victim = &tallies[5];
    bus.Raise(PointsEvent{PointsMethod::Add, 1});
    const std::uint64_t allocations = heap.Count();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(tallies[0].total, 101);
    EXPECT_EQ(tallies[5].total, 100) << "removed before its turn";
    EXPECT_EQ(bus.ListenerCount<PointsEvent>(), 7u);
}

// Counts the notices of one name.
class Counter final {
public:
    void Count() { ++count; }
    int count = 0;
};

TEST(EventBusAllocation, RaisingToNamedSubscriptionsAllocatesNothing) {
    EventBus bus;
    Counter counters[8];
    for (Counter& counter : counters) {
        bus.Subscribe<GameEvent, &Counter::Count>(&counter == &counters[3] ? "RESETCAM" : "CROWN", counter);
    }
    // Names short enough to live in the record's own buffer: the records allocate nothing either.
    const GameEvent crown{"CROWN", "Player"};
    const GameEvent other{"CHECKPOS", {}};
    bus.Raise(crown);

    const testing::AllocationScope heap;
    for (int i = 0; i < 100; ++i) {
        bus.Raise(crown);
        bus.Raise(other);
    }
    const std::uint64_t allocations = heap.Count();

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(counters[0].count, 101);
    EXPECT_EQ(counters[3].count, 0);
}

} // namespace
} // namespace sky::platform
