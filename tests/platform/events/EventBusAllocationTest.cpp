// Raising must not touch the heap: this binary counts global operator new calls while a
// counting window is open, and raises with records that own no memory.
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "platform/events/EventBus.h"
#include "platform/events/PointsEvent.h"

namespace {
bool counting = false;
int allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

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

    counting = true;
    allocations = 0;
    for (int i = 0; i < 100; ++i) {
        bus.Raise(PointsEvent{PointsMethod::Add, 1});
    }
    tallies[0].bus = &bus;
    tallies[0].victim = &tallies[5];
    bus.Raise(PointsEvent{PointsMethod::Add, 1});
    counting = false;

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(tallies[0].total, 101);
    EXPECT_EQ(tallies[5].total, 100) << "removed before its turn";
    EXPECT_EQ(bus.ListenerCount<PointsEvent>(), 7u);
}

} // namespace
} // namespace sky::platform
