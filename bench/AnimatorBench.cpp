// Frames of many animators: each loops a short clip with one event per pass and one keyframed
// child, so every frame advances, fires events and poses transforms. Reports heap allocations
// per frame, which should be none once the animators have bound their controllers. Also the
// countdown's time text, which a timer formats every frame.
#include <memory>

#include <benchmark/benchmark.h>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/services/TimeText.h"
#include "support/AllocationCounter.h"

namespace sky::platform {
namespace {

constexpr int kAnimators = 1'000;
constexpr int kWarmUpFrames = 3;

// Answers the clip's event; as small as an operation gets, so the cost is the animator's.
class Stepper final : public Component {
public:
    void Footstep() { ++steps; }
    static void Describe(TypeInfo<Stepper>& t) { t.Operation("Footstep", &Stepper::Footstep); }
    long steps = 0;
};

std::shared_ptr<AnimatorController> WalkController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "Walk";
    controller->parameters = {{"stop", AnimatorParameterType::Trigger, false}};
    AnimatorState walk;
    walk.name = "Walk";
    // Ten frames a pass: an event every tenth frame on each animator.
    walk.clip.length = 1.0f / 6.0f;
    walk.clip.loop = true;
    walk.clip.events = {{0.05f, "Footstep", {}}};
    walk.clip.tracks = {
        {"Leg", true, true, {{0.0f, {0, 0, 0}, {0, 0, 0}}, {0.1f, {0, 0.2f, 0}, {20, 0, 0}}}}};
    AnimatorState stand;
    stand.name = "Stand";
    AnimatorTransition stop;
    stop.to = "Stand";
    stop.conditions = {{"stop", AnimatorConditionMode::If}};
    walk.transitions = {stop};
    controller->states = {walk, stand};
    return controller;
}

void BM_Animators1k(benchmark::State& state) {
    World world;
    const auto controller = WalkController();
    for (int i = 0; i < kAnimators; ++i) {
        Entity& walker = world.CreateEntity("Walker");
        walker.CreateChild("Leg");
        walker.AddComponent<Stepper>();
        walker.AddComponent<Animator>().SetController(controller);
    }
    world.StepFrames(kWarmUpFrames);

    const testing::AllocationScope heap;
    for (auto _ : state) {
        world.Step();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(heap.Count()), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Animators1k)->Unit(benchmark::kMicrosecond);

void BM_FormatTime(benchmark::State& state) {
    const testing::AllocationScope heap;
    double seconds = 600.0;
    for (auto _ : state) {
        const TimeText text = FormatTime(seconds);
        benchmark::DoNotOptimize(text.CStr());
        seconds -= 1.0 / 60.0;
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(heap.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FormatTime);

} // namespace
} // namespace sky::platform
