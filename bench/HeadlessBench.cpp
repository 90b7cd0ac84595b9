// The headless runner on the default scene's first level (content/scenes/game.json, or the
// throwing range while the game's scene does not exist): frames per second of the whole run —
// the world, the bot and the referee — and heap allocations per frame during play. A level that
// ends starts the run again, off the clock.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "runner/HeadlessRun.h"
#include "support/AllocationCounter.h"

namespace sky::runner {
namespace {

std::string DefaultScene() {
    const std::filesystem::path game = std::filesystem::path(SKY_CONTENT_DIR) / "scenes" / "game.json";
    return std::filesystem::exists(game) ? "scenes/game.json" : "scenes/Range.json";
}

void BM_HeadlessLevel(benchmark::State& state) {
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = DefaultScene();
    options.levels = 1;
    // The level lines and the game's complaints, kept out of the report.
    std::ostringstream lines;
    std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, lines);
    if (!run) {
        state.SkipWithError(("the scene does not load: " + lines.str()).c_str());
        return;
    }
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        if (run->Finished()) {
            state.PauseTiming();
            // One run at a time: the scene's single instances belong to the run that made them.
            run.reset();
            run = HeadlessRun::Open(options, lines);
            lines.str({});
            state.ResumeTiming();
        }
        const testing::AllocationScope heap;
        run->Step(lines, lines);
        allocations += heap.Count();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(options.scene);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::runner
