// Frames of 500 colour pieces fading at once (a long fade, so every frame is a step of each).
// Reports heap allocations per frame: a fade step reads and writes a property block whose
// storage is reused, so a steady frame should make none.
#include <string>

#include <benchmark/benchmark.h>

#include "flow/SetColor.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/AllocationCounter.h"

namespace sky::flow {
namespace {

constexpr int kPieces = 500;

void BM_ColorFade500(benchmark::State& state) {
    platform::World world;
    auto ground = std::make_shared<platform::Material>();
    ground->SetColor(platform::Material::BaseColor, {0.5f, 0.5f, 0.5f, 1.0f});
    for (int i = 0; i < kPieces; ++i) {
        platform::Entity& entity = world.CreateEntity("Ground");
        entity.AddComponent<platform::MeshRenderer>().sharedMaterials = {ground};
        auto& piece = entity.AddComponent<SetColor>();
        piece.Color1 = {0.1f, 0.6f, 0.2f, 1.0f};
        piece.DoChangeColor(1.0e6f);
    }
    world.StepFrames(3);
    const testing::AllocationScope heap;
    for (auto _ : state) {
        world.Step();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(heap.Count()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kPieces);
}
BENCHMARK(BM_ColorFade500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::flow
