// The event bus against its floor: one GameEvent delivered to 16 listeners, beside 16 plain
// function-pointer calls that do the same work; and the game's usual case, 16 subscriptions by
// name of which a raise reaches the 4 of its own name.
#include <array>
#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

#include "flow/GameEvents.h"
#include "platform/events/EventBus.h"
#include "platform/events/GameEvent.h"

namespace sky::platform {
namespace {

constexpr std::size_t kListeners = 16;

// The work every listener does in both benchmarks: look at the name, keep a running sum.
std::size_t heard = 0;

void Hear(const GameEvent& event) {
    heard += event.EventName.size();
}

class Hearer final : public EventListener<GameEvent> {
public:
    void OnEvent(const GameEvent& event) override { Hear(event); }
};

void BM_RawCall16(benchmark::State& state) {
    using HearFunction = void (*)(const GameEvent&);
    std::array<HearFunction, kListeners> calls{};
    calls.fill(&Hear);
    const GameEvent event{std::string(flow::GameEvents::SectionStart), {}};
    for (auto _ : state) {
        // Keep the compiler from folding the calls into one: the table could have changed.
        benchmark::DoNotOptimize(calls.data());
        for (HearFunction call : calls) {
            call(event);
        }
    }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kListeners));
}
BENCHMARK(BM_RawCall16);

void BM_EventRaise16(benchmark::State& state) {
    EventBus bus;
    std::array<Hearer, kListeners> hearers;
    for (Hearer& hearer : hearers) {
        bus.Subscribe(hearer);
    }
    const GameEvent event{std::string(flow::GameEvents::SectionStart), {}};
    for (auto _ : state) {
        // The bus takes its record by value, as callers hand it a fresh one.
        bus.Raise(event);
    }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kListeners));
}
BENCHMARK(BM_EventRaise16);

// As a component subscribes a member function to one name.
class NamedHearer final {
public:
    void OnNotice(const GameEvent& event) { Hear(event); }
};

void BM_NamedRaise16Subscriptions4Hear(benchmark::State& state) {
    EventBus bus;
    std::array<NamedHearer, kListeners> hearers;
    constexpr std::array names{flow::GameEvents::SectionStart, flow::GameEvents::SECTIONDONE,
                               flow::GameEvents::RESETCAM, flow::GameEvents::GameOver};
    for (std::size_t i = 0; i < kListeners; ++i) {
        bus.Subscribe<GameEvent, &NamedHearer::OnNotice>(names[i % names.size()], hearers[i]);
    }
    const GameEvent event{std::string(flow::GameEvents::SectionStart), {}};
    for (auto _ : state) {
        bus.Raise(event);
    }
    benchmark::DoNotOptimize(heard);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kListeners / names.size()));
}
BENCHMARK(BM_NamedRaise16Subscriptions4Hear);

} // namespace
} // namespace sky::platform
