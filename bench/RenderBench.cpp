// Frames per second of the window backend drawing the game's default scene (the showcase until
// content/scenes/SampleScene.json exists) at 1280 x 720 on SDL's offscreen driver, with the heap
// allocations per frame, with the sun's shadows (the high quality's 150 units) and without
// (shadowDistance 0, as on low quality); and the same with the scene's fog turned on, which
// shades every pixel with the fogged programs. On Mesa llvmpipe the speed depends on its threads; compare
// runs with
//     LP_NUM_THREADS=2 build/release/skythrow_bench --benchmark_filter=BM_RenderDefaultScene
// Without a GL context the benchmark reports an error and skips, so smoke runs pass anywhere.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "SetUpFailure.h"
#include "platform/backend/gl/GlFunctions.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/window/GameWindow.h"
#include "platform/backend/window/TtfGlyphRasterizer.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "runner/GameTypes.h"
#include "support/AllocationCounter.h"

namespace sky::platform {
namespace {

// Frames drawn before measuring: every glyph rendered, every list grown to its size.
constexpr int WarmUpFrames = 30;

std::string DefaultScene() {
    const std::filesystem::path game = std::filesystem::path(SKY_CONTENT_DIR) / "scenes" / "SampleScene.json";
    return std::filesystem::exists(game) ? "scenes/SampleScene.json" : "scenes/Showcase.json";
}

// The high quality's shadow distance, in world units.
constexpr float ShadowDistance = 150.0f;

void RenderDefaultScene(benchmark::State& state, bool fogged, bool shadows) {
    // Offscreen unless the caller chose a driver (xvfb-run, a real display).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.hidden = true;
    std::string error;
    const std::unique_ptr<GameWindow> window = GameWindow::Open(settings, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    // The game's scene holds the game's components, not only the engine's.
    runner::RegisterGameTypes();
    World world;
    const GlRenderer* renderer =
        GlRenderer::Install(world, *window, error, std::make_unique<TtfGlyphRasterizer>());
    if (renderer == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string scene = DefaultScene();
    auto& library = world.AddSystem<ContentLibrary>(std::make_unique<DirectoryContent>(SKY_CONTENT_DIR));
    if (const ProblemList problems = library.LoadScene(scene, world); !problems.Empty()) {
        bench::FailSetUp(state, scene + " does not load: " + problems.Lines().front());
        return;
    }
    if (fogged) {
        RenderSettings& look = RenderSystem::Of(world).GetRenderSettings();
        look.fog = true;
        look.fogDensity = 0.02f;
    }
    window->SetSwapInterval(0);
    const auto frame = [&] {
        world.Step();
        // The driver may defer drawing to the swap or later; a frame counts once it is done.
        gl.Finish();
        window->Swap();
    };
    // After the game's own start-up, which may have chosen its quality for the device.
    RenderSystem::Of(world).GetQuality().shadowDistance = shadows ? ShadowDistance : 0.0f;
    for (int i = 0; i < WarmUpFrames; ++i) {
        frame();
    }

    const testing::AllocationScope heap;
    for (auto _ : state) {
        frame();
    }
    // Read before the counters are written: adding them allocates.
    const auto allocations = static_cast<double>(heap.Count());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    // Of the last frame's lit opaque renderers: those no shadow reaches (drawn without reading the
    // map), those drawn in pieces and the pieces' draws.
    const MeshPass& meshes = renderer->Meshes();
    state.counters["sunlit"] = static_cast<double>(meshes.SunlitCount());
    state.counters["pieced"] = static_cast<double>(meshes.PiecedCount());
    state.counters["pieces"] = static_cast<double>(meshes.PieceCount());
    state.SetLabel(scene + ", " + window->DescribeDriver());
}

void BM_RenderDefaultScene(benchmark::State& state) {
    RenderDefaultScene(state, false, state.range(0) != 0);
}
BENCHMARK(BM_RenderDefaultScene)
    ->ArgName("shadows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RenderDefaultSceneFogged(benchmark::State& state) {
    RenderDefaultScene(state, true, state.range(0) != 0);
}
BENCHMARK(BM_RenderDefaultSceneFogged)
    ->ArgName("shadows")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace sky::platform
