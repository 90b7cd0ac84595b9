// Tearing a large scene down, the way a scene change or quitting does: N root entities, each
// with one child and one component, destroyed as a whole. Reported per entity with the fitted
// complexity, so a teardown that is not linear in the scene's size shows at once.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace sky::platform {
namespace {

// A component with a goodbye, so the teardown runs the full destroy path for it.
class Marker final : public Component {
public:
    void OnDestroy() override { ++goodbyes; }
    int goodbyes = 0;
};

void BuildFlatScene(World& world, int roots) {
    for (int i = 0; i < roots; ++i) {
        Entity& root = world.CreateEntity("Root" + std::to_string(i));
        root.AddComponent<Marker>();
        root.CreateChild("Child");
    }
}

void BM_SceneTeardown(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        BuildFlatScene(*world, roots);
        state.ResumeTiming();
        world->ReplaceScene({});
        benchmark::DoNotOptimize(world->GetRootCount());
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    // Two entities per root.
    state.SetComplexityN(2 * state.range(0));
    state.counters["entities"] = static_cast<double>(2 * roots);
}
BENCHMARK(BM_SceneTeardown)
    ->Arg(12'500)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
} // namespace sky::platform
