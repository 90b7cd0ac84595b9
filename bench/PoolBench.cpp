// The object pool's lookups over 200 copies of 20 templates: each iteration takes a copy of the
// last template, by tag or by name, switches it on and gives it back, so every lookup walks
// past the 190 copies of the other templates first. Reports heap allocations per lookup: a pool
// that does not need to expand should make none.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "flow/ObjectPooler.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "support/AllocationCounter.h"

namespace sky::flow {
namespace {

using platform::Entity;

constexpr int kTemplates = 20;
constexpr int kCopiesEach = 10;

struct FilledPool {
    FilledPool() {
        Entity& owner = world.CreateEntity("Pool");
        owner.SetActive(false);
        pool = &owner.AddComponent<ObjectPooler>();
        pool->parentPooledObj = owner.CreateChild("Pooled").GetTransform();
        for (int i = 0; i < kTemplates; ++i) {
            templates.push_back(Entity::CreateTemplate("Section" + std::to_string(i)));
            templates.back()->SetTag("Tag" + std::to_string(i));
            ObjectPoolItem item;
            item.objectToPool = templates.back().get();
            item.amountToPool = kCopiesEach;
            pool->itemsToPool.push_back(item);
        }
        owner.SetActive(true);
        world.StepFrames(2);
    }

    std::vector<std::unique_ptr<Entity>> templates;
    platform::World world;
    ObjectPooler* pool = nullptr;
};

template <class Lookup> void MeasureLookups(benchmark::State& state, Lookup&& lookup) {
    FilledPool filled;
    const testing::AllocationScope heap;
    for (auto _ : state) {
        Entity* copy = lookup(*filled.pool);
        copy->SetActive(true);
        filled.pool->ReturnToPool(*copy);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["allocs_per_lookup"] =
        benchmark::Counter(static_cast<double>(heap.Count()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}

void BM_PoolLookupByTag(benchmark::State& state) {
    MeasureLookups(state, [](ObjectPooler& pool) { return pool.GetPooledObjectByTag("Tag19"); });
}
BENCHMARK(BM_PoolLookupByTag);

void BM_PoolLookupByName(benchmark::State& state) {
    MeasureLookups(state, [](ObjectPooler& pool) { return pool.GetPooledObjectByName("Section19"); });
}
BENCHMARK(BM_PoolLookupByName);

} // namespace
} // namespace sky::flow
