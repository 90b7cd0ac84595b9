// Frames of throwers from the game's templates: the player alone charging a held throw (a frame
// in which nothing is thrown should allocate nothing), and four throwers throwing, where each
// launch makes one new weapon by design. Reports frames per second and heap allocations per
// frame. Then what one weapon costs to make.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BulletAllocationCounter.h"
#include "flow/FlowTypes.h"
#include "flow/WeaponMgr.h"
#include "platform/core/World.h"
#include "platform/events/GameEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "support/AllocationCounter.h"
#include "targets/TargetsTypes.h"
#include "throwing/ThrowController.h"
#include "throwing/ThrowingTypes.h"

namespace sky::throwing {
namespace {

using namespace platform;

constexpr int kWarmUpFrames = 120;
constexpr int kLevelFrames = 30 * 60;

// The player on lane 0 and `opponents` beside it, with ground to land on.
class ThrowingRange {
public:
    explicit ThrowingRange(int opponents) {
        RegisterEngineTypes();
        flow::RegisterFlowTypes();
        targets::RegisterTargetsTypes();
        RegisterThrowingTypes();
        world.GetFramePolicy().realTimePacing = false;
        world.GetInput().SetBackend(&input);
        const Ref<Entity> thrower = library.LoadTemplate("templates/Thrower.json").root;
        const Ref<Entity> knife = library.LoadTemplate("templates/Knife.json").root;
        const Ref<Entity> fever = library.LoadTemplate("templates/FeverKnife.json").root;
        world.CreateEntity("Weapons").AddComponent<flow::WeaponMgr>().weaponTemplates = {fever, knife, knife};

        Entity& ground = world.CreateEntity("Ground");
        ground.SetTag("Ground");
        ground.GetTransform().SetPosition({0.0f, -0.5f, 30.0f});
        ground.AddComponent<BoxCollider>().SetSize({40.0f, 1.0f, 80.0f});

        std::vector<std::unique_ptr<Entity>> throwers;
        for (int i = 0; i <= opponents; ++i) {
            std::unique_ptr<Entity> copy = World::Clone(*thrower.Get());
            copy->SetName(i == 0 ? "Player" : "Opponent" + std::to_string(i));
            copy->GetTransform().SetLocalPosition({-4.0f * static_cast<float>(i), 0.0f, 0.0f});
            copy->GetComponent<ThrowController>()->isAIController = i > 0;
            throwers.push_back(std::move(copy));
        }
        world.AddRoots(std::move(throwers));
        world.Step();
    }

    ~ThrowingRange() { world.GetInput().SetBackend(nullptr); }

    ContentLibrary library{std::make_unique<DirectoryContent>(SKY_CONTENT_DIR)};
    World world;
    ScriptedInput input;
};

// Steps once per iteration; with `levelFrames`, a level ends and the next starts that often, as
// in play (the thrown weapons go at each end).
void MeasureFrames(benchmark::State& state, World& world, int levelFrames = 0) {
    const testing::AllocationScope heap;
    int played = 0;
    for (auto _ : state) {
        world.Step();
        if (levelFrames > 0 && ++played == levelFrames) {
            played = 0;
            RaiseGameEvent(world.Events(), "SectionCompleted");
            RaiseGameEvent(world.Events(), "SectionStart");
        }
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(heap.Count()), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The player holding the button: the per-frame input, charging at the cap, and the animator.
void BM_ThrowerHolding(benchmark::State& state) {
    ThrowingRange range(0);
    RaiseGameEvent(range.world.Events(), "SectionStart");
    range.input.PressAt(range.world.GetTime().FrameCount() + 1);
    range.world.StepFrames(kWarmUpFrames);
    MeasureFrames(state, range.world);
}
BENCHMARK(BM_ThrowerHolding)->Unit(benchmark::kMicrosecond);

// Everyone throws: opponents by their timing, the player a half-second hold every second, in
// levels of 30 s.
void BM_ThrowersInPlay(benchmark::State& state) {
    ThrowingRange range(3);
    RaiseGameEvent(range.world.Events(), "SectionStart");
    const std::int64_t first = range.world.GetTime().FrameCount() + 1;
    for (std::int64_t frame = first; frame < first + 60 * 3600; frame += 60) {
        range.input.HoldBetween(frame, frame + 30);
    }
    range.world.StepFrames(kWarmUpFrames);
    MeasureFrames(state, range.world, kLevelFrames);
}
BENCHMARK(BM_ThrowersInPlay)->Unit(benchmark::kMicrosecond);

// What a throw pays for the weapon it makes: the knife cloned from its template into the hand,
// waking up and joining physics, with the allocations of both allocators per weapon. The copies
// are destroyed off the clock, a batch at a time.
void BM_InstantiateWeapon(benchmark::State& state) {
    ThrowingRange range(0);
    const Ref<Entity> knife = range.library.LoadTemplate("templates/Knife.json").root;
    Transform* hand =
        range.world.Find("Player") != nullptr ? &range.world.Find("Player")->GetTransform() : nullptr;
    constexpr int Batch = 64;
    std::vector<Entity*> made;
    made.reserve(Batch);
    std::uint64_t news = 0;
    std::uint64_t bullets = 0;
    for (auto _ : state) {
        const bench::BothAllocators heap;
        made.push_back(&range.world.Instantiate(*knife.Get(), glm::vec3(0.0f, 1.0f, 0.0f),
                                                glm::quat(1.0f, 0.0f, 0.0f, 0.0f), hand));
        news += heap.New();
        bullets += heap.Bullet();
        if (made.size() == Batch) {
            state.PauseTiming();
            for (Entity* weapon : made) {
                range.world.Destroy(*weapon);
            }
            made.clear();
            range.world.Step();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_weapon"] =
        benchmark::Counter(static_cast<double>(news), benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs_per_weapon"] =
        benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InstantiateWeapon)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::throwing
