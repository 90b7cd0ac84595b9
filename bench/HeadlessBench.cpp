// The headless runner on the default scene's first level (content/scenes/game.json, or the
// throwing range while the game's scene does not exist): frames per second of the whole run —
// the world, the bot and the referee — and heap allocations per frame during play. A run that
// has finished its level starts again, off the clock.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "runner/HeadlessRun.h"
#include "support/AllocationCounter.h"

namespace sky::runner {
namespace {

std::string DefaultScene() {
    const std::filesystem::path game = std::filesystem::path(SKY_CONTENT_DIR) / "scenes" / "game.json";
    return std::filesystem::exists(game) ? "scenes/game.json" : "scenes/Range.json";
}

// The game's diagnostics, dropped, so that the report stays readable.
class QuietLog final : public platform::LogSink {
public:
    QuietLog() : previous_(platform::Log::SetSink(this)) {}
    ~QuietLog() override { platform::Log::SetSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    void Write(platform::LogLevel, std::string_view) override {}

private:
    platform::LogSink* previous_;
};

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
        state.SkipWithError(("the scene does not load: " + lines.str()).c_str());
        return;
    }
    std::uint64_t playAllocations = 0;
    std::uint64_t playFrames = 0;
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
        // The first frame runs every Start and builds the level: set-up, not play.
        if (run->GetWorld().GetTime().FrameCount() > 1) {
            playAllocations += heap.Count();
            ++playFrames;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetLabel(options.scene);
    state.counters["allocs_per_frame"] =
        static_cast<double>(playAllocations) / static_cast<double>(playFrames > 0 ? playFrames : 1);
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::runner
