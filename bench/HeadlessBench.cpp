// The headless runner on the default scene's first level (content/scenes/SampleScene.json, or the
// throwing range while the game's scene does not exist): frames per second of the whole run —
// the world, the bot and the referee — and allocations per frame during play, through operator
// new and through Bullet's allocator. Steady frames (the scene made and destroyed no object) are
// counted apart from the frames that made or destroyed some: a throw makes a weapon by design,
// and a level's end takes its weapons away. A run that has finished its level starts again, off
// the clock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "BulletAllocationCounter.h"
#include "QuietLog.h"
#include "SetUpFailure.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "runner/HeadlessRun.h"

namespace sky::runner {
namespace {

std::string DefaultScene() {
    const std::filesystem::path game = std::filesystem::path(SKY_CONTENT_DIR) / "scenes" / "SampleScene.json";
    return std::filesystem::exists(game) ? "scenes/SampleScene.json" : "scenes/Range.json";
}

using bench::QuietLog;

void BM_HeadlessLevel(benchmark::State& state) {
    const QuietLog quiet;
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = DefaultScene();
    options.levels = 1;
    // The level lines, kept out of the report.
    std::ostringstream lines;
    std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, lines);
    if (!run) {
        bench::FailSetUp(state, "the scene does not load: " + lines.str());
        return;
    }
    struct Tally {
        std::uint64_t frames = 0;
        std::uint64_t news = 0;
        std::uint64_t bullets = 0;
        std::uint64_t bulletHeap = 0;
    };
    Tally steady;
    Tally changing;
    for (auto _ : state) {
        if (run->Finished()) {
            state.PauseTiming();
            // One run at a time: the scene's single instances belong to the run that made them.
            run.reset();
            run = HeadlessRun::Open(options, lines);
            lines.str({});
            state.ResumeTiming();
        }
        const std::size_t objectsBefore = platform::Object::LiveCount();
        const bench::BothAllocators heap;
        run->Step(lines, lines);
        // The first frame runs every Start and builds the level: set-up, not play.
        if (run->GetWorld().GetTime().FrameCount() > 1) {
            Tally& tally = platform::Object::LiveCount() == objectsBefore ? steady : changing;
            tally.news += heap.New();
            tally.bullets += heap.Bullet();
            tally.bulletHeap += heap.BulletHeap();
            ++tally.frames;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(options.scene);
    const auto perFrame = [](std::uint64_t count, const Tally& tally) {
        return static_cast<double>(count) / static_cast<double>(tally.frames > 0 ? tally.frames : 1);
    };
    state.counters["allocs_per_frame"] = perFrame(steady.news, steady);
    // What Bullet asked its allocator for, and what of that the block pool took from the heap.
    state.counters["bullet_allocs_per_frame"] = perFrame(steady.bullets, steady);
    state.counters["bullet_heap_allocs_per_frame"] = perFrame(steady.bulletHeap, steady);
    state.counters["object_frames"] = static_cast<double>(changing.frames);
    state.counters["allocs_per_object_frame"] = perFrame(changing.news, changing);
    state.counters["bullet_allocs_per_object_frame"] = perFrame(changing.bullets, changing);
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::runner
