// Whole frames of a big world: 10,000 components updating, 10,000 routines waiting, 10,000
// routines resuming. Each reports the heap allocations per frame once the world has settled:
// a frame in which nothing is created and no routine starts or ends should make none.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/Routine.h"
#include "platform/core/World.h"
#include "support/AllocationCounter.h"

namespace sky::platform {
namespace {

constexpr int kCount = 10'000;
// Frames run before measuring, so every Start has run and every list has reached its size.
constexpr int kWarmUpFrames = 3;

// Counts its updates: the body is as small as a hook gets, so the frame's cost is the walk.
class Ticker final : public Component {
public:
    void Update() override { ++updates; }
    std::int64_t updates = 0;
};

// Starts one routine that waits far longer than any run.
class Sleeper final : public Component {
public:
    void Start() override { StartRoutine(SleepLong()); }
    Routine SleepLong() {
        co_await Seconds(1.0e9);
        ++woke;
    }
    int woke = 0;
};

// Starts one routine that resumes every frame for ever.
class Pacer final : public Component {
public:
    void Start() override { StartRoutine(Pace()); }
    Routine Pace() {
        for (;;) {
            co_await NextFrame{};
            ++steps;
        }
    }
    std::int64_t steps = 0;
};

template <class C> void FillWorld(World& world) {
    for (int i = 0; i < kCount; ++i) {
        world.CreateEntity("Item").AddComponent<C>();
    }
    world.StepFrames(kWarmUpFrames);
}

// Steps the world once per iteration; reports items per second and allocations per frame.
void MeasureFrames(benchmark::State& state, World& world) {
    const testing::AllocationScope heap;
    for (auto _ : state) {
        world.Step();
    }
    const double allocations = static_cast<double>(heap.Count());
    state.counters["allocs_per_frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Update10k(benchmark::State& state) {
    World world;
    FillWorld<Ticker>(world);
    MeasureFrames(state, world);
}
BENCHMARK(BM_Update10k)->Unit(benchmark::kMicrosecond);

void BM_Routines10k(benchmark::State& state) {
    World world;
    FillWorld<Sleeper>(world);
    MeasureFrames(state, world);
}
BENCHMARK(BM_Routines10k)->Unit(benchmark::kMicrosecond);

void BM_RoutinesResume10k(benchmark::State& state) {
    World world;
    FillWorld<Pacer>(world);
    MeasureFrames(state, world);
}
BENCHMARK(BM_RoutinesResume10k)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::platform
