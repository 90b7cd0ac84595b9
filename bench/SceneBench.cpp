// Loading a 1,000-entity scene (100 instances of a five-entity template, 125 four-entity groups
// with components, records and references) from memory, with a fresh library and world each
// time; reports heap allocations per load and the process's peak resident memory.
#include <sys/resource.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/SceneTestTypes.h"
#include "support/AllocationCounter.h"

namespace sky::platform {
namespace {

using namespace scenetest;

// The scene text ties these counts together: BigScene needs at least one group, because each
// instance's override points at G0/Goal and its text ends in a comma that another element must
// follow.
constexpr int kInstances = 100;
constexpr int kGroups = 125;

// Five entities: the root, Body, Hand, Head and the inactive Dots. References are paths of names
// starting at the root, with a component type after the colon. The Thrower's grip and the Grip's
// owner point at each other, so even one copy holds a reference cycle.
const char* const kThrowerTemplate = R"({
  "kind": "template",
  "entity": {
    "name": "Thrower",
    "components": [{"type": "Thrower", "fields": {
      "speedMove": 12.5, "movingType": "Run", "hand": "Thrower/Body/Hand:Transform",
      "grip": "Thrower/Body/Hand:Grip", "parts": ["Thrower/Body", "Thrower/Body/Hand", "Thrower/Dots"],
      "hitMask": ["Ground", "RagDoll"], "palette": {"tint": [1, 0, 0], "labels": ["a", "b"]}}}],
    "children": [
      {"name": "Body", "children": [
        {"name": "Hand", "transform": {"position": [0.4, 1.2, 0.1], "rotation": [0, 90, 0]},
         "components": [{"type": "Grip", "fields": {"strength": 3, "owner": "Thrower:Thrower"}}]},
        {"name": "Head"}]},
      {"name": "Dots", "active": false}
    ]
  }
})";

// Built piece by piece with += (GCC 12 misreads "literal" + std::string chains at -O3).
std::string BigScene() {
    std::string text = R"({"kind": "scene", "entities": [)";
    for (int i = 0; i < kInstances; ++i) {
        text += R"({"template": "templates/Thrower.json", "name": "T)";
        text += std::to_string(i);
        text += R"(", "transform": {"position": [)";
        text += std::to_string(i);
        // G0 stands after all the instances in the text, so each of these targets is a forward
        // reference.
        text += R"(, 0, 0]}, "overrides": {"Thrower": {"target": "G0/Goal", "isAIController": true}}},)";
    }
    // For i = 3 the group is G3 at z = 3 * 16 = 48, and its fields reach its own parts as
    // G3/Root:Transform, G3/Goal and G3:Spawner; the number in the name keeps these paths distinct
    // between groups.
    for (int i = 0; i < kGroups; ++i) {
        std::string name = "G";
        name += std::to_string(i);
        text += R"({"name": ")";
        text += name;
        text += R"(", "tag": "Enemy", "layer": "Ground", "transform": {"position": [0, 0, )";
        text += std::to_string(i * 16);
        text += R"(], "rotation": [0, 15, 0]}, "components": [
            {"type": "Spawner", "fields": {"levelsData": [{"rootSection": ")";
        text += name;
        text += R"(/Root:Transform", "GroundColor": [0.2, 0.6, 0.2], "PointsToSolve": 7,
              "sectionEnviroments": [{"sectionTemplate": {"template": "templates/Thrower.json"}},
                                     {"sectionTemplate": ")";
        text += name;
        text += R"(/Goal"}]}]}},
            {"type": "Gauge", "fields": {"size": [2, 3], "mode": "Run", "anything": ")";
        text += name;
        text += R"(:Spawner"}}],
          "children": [{"name": "Root"}, {"name": "Goal", "components": [{"type": "Grip"}]},
                       {"name": "Light", "active": false}]})";
        // JSON allows no comma after the last element, so only the groups before it get one.
        text += i + 1 < kGroups ? "," : "";
    }
    return text + "]}";
}

// The value is the whole process's high-water mark: it never falls, and benchmarks run earlier in
// the same process raise it too. Should getrusage fail, the zeroed struct yields 0.
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadScene1000(benchmark::State& state) {
    RegisterSceneTestTypes();
    const std::string scene = BigScene();
    const testing::AllocationScope heap;
    std::size_t entities = 0;
    for (auto _ : state) {
        // Filling the content and constructing the library and the world are timed and counted
        // along with the load itself.
        auto content = std::make_unique<MemoryContent>();
        content->Add("layers.json", R"({"kind": "layers", "layers": {"Ground": 8, "RagDoll": 10}})");
        content->Add("templates/Thrower.json", kThrowerTemplate);
        content->Add("scenes/Big.json", scene);
        auto library = std::make_unique<ContentLibrary>(std::move(content));
        auto world = std::make_unique<World>();
        const ProblemList problems = library->LoadScene("scenes/Big.json", *world);
        if (!problems.Empty()) {
            state.SkipWithError(problems.Text().c_str());
            break;
        }
        // Roots only: the scene text lists 100 + 125 = 225 of them, and children are left out.
        entities = world->GetRootCount();
        // Tearing the world and the library down is not part of loading.
        state.PauseTiming();
        // Reset by hand because the destructors at the end of the loop body would run after
        // ResumeTiming, on the clock.
        world.reset();
        library.reset();
        state.ResumeTiming();
    }
    state.counters["roots"] = static_cast<double>(entities);
    state.counters["file_KB"] = static_cast<double>(scene.size()) / 1024.0;
    state.counters["allocs_per_load"] =
        benchmark::Counter(static_cast<double>(heap.Count()), benchmark::Counter::kAvgIterations);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    // 100 * 5 + 125 * 4 = 1,000 entities per load; the 5 and 4 must follow any change to the
    // template's or the group's children.
    state.SetItemsProcessed(state.iterations() * (kInstances * 5 + kGroups * 4));
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sky::platform
