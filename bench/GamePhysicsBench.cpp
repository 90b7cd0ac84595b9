// The physics of a frame of the game's own scene in play (content/scenes/SampleScene.json, run by the
// headless bot): throwers, weapons in flight and stuck, the level's static hierarchy and its
// trigger pairs, which the box piles of PhysicsBench do not have. Every iteration steps a whole
// frame, but the time reported is the physics system's alone, split into Bullet's own step
// (bullet_us), the engine's work around it (layer_us: transforms in, poses out, contacts
// gathered) and the contact callbacks; layer_per_bullet is the layer's cost in Bullet steps.
#include <chrono>
#include <memory>
#include <sstream>
#include <string_view>

#include <benchmark/benchmark.h>

#include "QuietLog.h"
#include "SetUpFailure.h"
#include "platform/core/Log.h"
#include "platform/core/StepProfile.h"
#include "runner/HeadlessRun.h"

namespace sky::runner {
namespace {

using platform::StepPhase;
using platform::StepProfile;

// Into the first level, past its start: weapons have been thrown and have stuck.
constexpr int WarmUpFrames = 900;

using bench::QuietLog;

double Seconds(StepProfile::Clock::duration spent) {
    return std::chrono::duration<double>(spent).count();
}

void BM_GamePhysicsStep(benchmark::State& state) {
    const QuietLog quiet;
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.levels = 1000;
    options.profile = true;
    std::ostringstream lines;
    std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, lines);
    if (!run) {
        bench::FailSetUp(state, "the game's scene does not load: " + lines.str());
        return;
    }
    for (int i = 0; i < WarmUpFrames; ++i) {
        run->Step(lines, lines);
    }
    const StepProfile start = run->Profile();
    for (auto _ : state) {
        const StepProfile& profile = run->Profile();
        const auto before = profile.Spent(StepPhase::PhysicsBullet) + profile.Spent(StepPhase::PhysicsLayer) +
                            profile.Spent(StepPhase::ContactCallbacks);
        run->Step(lines, lines);
        lines.str({});
        const auto after = profile.Spent(StepPhase::PhysicsBullet) + profile.Spent(StepPhase::PhysicsLayer) +
                           profile.Spent(StepPhase::ContactCallbacks);
        state.SetIterationTime(Seconds(after - before));
    }
    const StepProfile& end = run->Profile();
    const auto spent = [&](StepPhase phase) { return Seconds(end.Spent(phase) - start.Spent(phase)); };
    const double frames = static_cast<double>(state.iterations());
    const double bullet = spent(StepPhase::PhysicsBullet);
    const double layer = spent(StepPhase::PhysicsLayer);
    state.counters["bullet_us"] = 1e6 * bullet / frames;
    state.counters["layer_us"] = 1e6 * layer / frames;
    state.counters["callbacks_us"] = 1e6 * spent(StepPhase::ContactCallbacks) / frames;
    state.counters["layer_per_bullet"] = bullet > 0.0 ? layer / bullet : 0.0;
}
BENCHMARK(BM_GamePhysicsStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::runner
