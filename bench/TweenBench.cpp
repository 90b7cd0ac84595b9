// Tweens per frame: 500 tweens of every kind playing for ever, 500 of one kind at a time, and a
// churn of short punches and scrambled counters started and finished every frame. Each reports
// heap allocations per frame once warm: the pools are reserved up front, so none should make any.
// `per_tween` is the frame's cost divided by the tweens it played (for the churns: by the tweens
// or sequences it started).
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/tween/TweenSystem.h"
#include "support/AllocationCounter.h"

namespace sky::platform {
namespace {

constexpr int kTweens = 500;
// Frames run before measuring, so every pool, list and text buffer has reached its size.
constexpr int kWarmUpFrames = 120;

// A counter label: the text a text tween reads and writes.
class Counter final : public Component {
public:
    std::string text = "0";
};

void ReportPerFrame(benchmark::State& state, const testing::AllocationScope& heap, int itemsPerFrame) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(heap.Count()), benchmark::Counter::kAvgIterations);
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * itemsPerFrame,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * itemsPerFrame);
}

TweenSetup TweenCounter(TweenSystem& tweens, Counter& counter, std::string_view to, float duration) {
    Ref<Counter> target = counter;
    return tweens.Text(
        counter, [target] { return std::string_view(target->text); },
        [target](std::string_view text) { target->text.assign(text); }, to, duration, ScrambleMode::Numerals);
}

// The kinds of endless tween the benchmarks play, each set up the way the game uses it.
// Scale is the plain kind on the default ease; ElasticScale is the same kind on OutElastic, whose
// formula (a power and a sine in double) costs about as much again as the tween around it.
enum class BenchKind { Move, Rotate, Scale, ElasticScale, Punch, ShakeRotation, ShakeScale, Float, Text };
constexpr BenchKind kMixedKinds[] = {BenchKind::Move,  BenchKind::Rotate,        BenchKind::ElasticScale,
                                     BenchKind::Punch, BenchKind::ShakeRotation, BenchKind::Text};

// A value a float tween reads and writes.
class Gauge final : public Component {
public:
    float value = 0.0f;
};

void StartEndless(TweenSystem& tweens, Entity& entity, BenchKind kind) {
    Transform& t = entity.GetTransform();
    switch (kind) {
    case BenchKind::Move:
        tweens.LocalMove(t, {1.0f, 2.0f, 3.0f}, 1.0f).SetLoops(INFINITE_LOOPS, LoopType::Yoyo);
        break;
    case BenchKind::Rotate:
        tweens.LocalRotate(t, glm::vec3(0.0f, 170.0f, 0.0f), 0.7f).SetLoops(INFINITE_LOOPS, LoopType::Yoyo);
        break;
    case BenchKind::Scale:
        tweens.Scale(t, {2.0f, 2.0f, 2.0f}, 0.5f).SetLoops(INFINITE_LOOPS);
        break;
    case BenchKind::ElasticScale:
        tweens.Scale(t, {2.0f, 2.0f, 2.0f}, 0.5f).SetEase(Ease::OutElastic).SetLoops(INFINITE_LOOPS);
        break;
    case BenchKind::Punch:
        tweens.PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.5f).SetLoops(INFINITE_LOOPS);
        break;
    case BenchKind::ShakeRotation:
        tweens.ShakeRotation(t, 0.5f, 90.0f).SetLoops(INFINITE_LOOPS);
        break;
    case BenchKind::ShakeScale:
        tweens.ShakeScale(t, 0.5f, 1.0f).SetLoops(INFINITE_LOOPS);
        break;
    case BenchKind::Float: {
        Ref<Gauge> gauge = entity.AddComponent<Gauge>();
        tweens
            .Float(
                *gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 1.0f, 0.7f)
            .SetLoops(INFINITE_LOOPS, LoopType::Yoyo);
        break;
    }
    case BenchKind::Text:
        TweenCounter(tweens, entity.AddComponent<Counter>(), "123456", 0.7f).SetLoops(INFINITE_LOOPS);
        break;
    }
}

void PlayEndless(benchmark::State& state, World& world) {
    world.StepFrames(kWarmUpFrames);
    const testing::AllocationScope heap;
    for (auto _ : state) {
        world.Step();
    }
    ReportPerFrame(state, heap, kTweens);
}

// 500 endless tweens: moves, rotations, scales, punches, shakes and counters, a sixth each.
void BM_Tweens500Playing(benchmark::State& state) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    for (int i = 0; i < kTweens; ++i) {
        StartEndless(tweens, world.CreateEntity("Tweened"), kMixedKinds[i % std::size(kMixedKinds)]);
    }
    PlayEndless(state, world);
}
BENCHMARK(BM_Tweens500Playing)->Unit(benchmark::kMicrosecond);

// 500 endless tweens of one kind, so each kind's cost per frame shows on its own.
void BM_Tweens500OfOneKind(benchmark::State& state, BenchKind kind) {
    World world;
    TweenSystem& tweens = TweenSystem::Of(world);
    for (int i = 0; i < kTweens; ++i) {
        StartEndless(tweens, world.CreateEntity("Tweened"), kind);
    }
    PlayEndless(state, world);
}
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, Move, BenchKind::Move)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, Rotate, BenchKind::Rotate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, Scale, BenchKind::Scale)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, ElasticScale, BenchKind::ElasticScale)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, Punch, BenchKind::Punch)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, ShakeRotation, BenchKind::ShakeRotation)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, ShakeScale, BenchKind::ShakeScale)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, Float, BenchKind::Float)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Tweens500OfOneKind, Text, BenchKind::Text)->Unit(benchmark::kMicrosecond);

// Starts 20 punches and 5 counters every frame, each over in a tenth of a second, with
// completion actions; about 150 punches and 30 counters run at any time.
class Churner final : public Component {
public:
    std::vector<Ref<Transform>> icons;
    std::vector<Ref<Counter>> counters;
    int completions = 0;
    int next = 0;

    void Update() override {
        TweenSystem& tweens = TweenSystem::Of(GetWorld());
        for (int i = 0; i < 20; ++i) {
            Transform& icon = *icons[static_cast<std::size_t>(next++ % static_cast<int>(icons.size()))];
            tweens.PunchScale(icon, {0.3f, 0.3f, 0.3f}, 0.1f, 10, 1.0f).OnComplete([this] { ++completions; });
        }
        for (int i = 0; i < 5; ++i) {
            Counter& counter =
                *counters[static_cast<std::size_t>(next++ % static_cast<int>(counters.size()))];
            TweenCounter(tweens, counter, "4321", 0.1f);
        }
    }
};

void BM_TweenChurn(benchmark::State& state) {
    World world;
    Churner& churner = world.CreateEntity("Churner").AddComponent<Churner>();
    for (int i = 0; i < 200; ++i) {
        churner.icons.emplace_back(world.CreateEntity("Icon").GetTransform());
        churner.counters.emplace_back(world.CreateEntity("Counter").AddComponent<Counter>());
    }
    world.StepFrames(kWarmUpFrames);

    const testing::AllocationScope heap;
    for (auto _ : state) {
        world.Step();
    }
    ReportPerFrame(state, heap, 25);
    benchmark::DoNotOptimize(churner.completions);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

// Builds 5 sequences every frame the way feedback effects do (a delay, a punch, an action, a
// completion), each over in a fifth of a second; about 60 run at any time, more than the 50
// reserved, so the warm-up also shows the one growth.
class SequenceChurner final : public Component {
public:
    std::vector<Ref<Transform>> icons;
    int actions = 0;
    int next = 0;

    void Update() override {
        TweenSystem& tweens = TweenSystem::Of(GetWorld());
        for (int i = 0; i < 5; ++i) {
            Transform& icon = *icons[static_cast<std::size_t>(next++ % static_cast<int>(icons.size()))];
            tweens.Sequence(*this)
                .SetDelay(0.05f)
                .Append(tweens.PunchScale(icon, {0.3f, 0.3f, 0.3f}, 0.1f, 10, 1.0f))
                .AppendCallback([this] { ++actions; })
                .AppendInterval(0.05f)
                .OnComplete([this] { ++actions; });
        }
    }
};

void BM_SequenceChurn(benchmark::State& state) {
    World world;
    SequenceChurner& churner = world.CreateEntity("Churner").AddComponent<SequenceChurner>();
    for (int i = 0; i < 200; ++i) {
        churner.icons.emplace_back(world.CreateEntity("Icon").GetTransform());
    }
    world.StepFrames(kWarmUpFrames);

    const testing::AllocationScope heap;
    for (auto _ : state) {
        world.Step();
    }
    ReportPerFrame(state, heap, 5);
    benchmark::DoNotOptimize(churner.actions);
}
BENCHMARK(BM_SequenceChurn)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::platform
