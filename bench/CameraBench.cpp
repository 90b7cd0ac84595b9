// The camera rig and feedback sets in play: a followed character with the three cameras of a
// level switching and blending, shakes laid over them, and feedback sets played every frame.
// Each reports heap allocations per frame once warm: the rig and the sets make none.
// NOTE: the camera benchmark shows 1/60 allocations per frame: the follow camera's switch once a
// second, where the world's activation walk builds a list of the entities that changed.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/camera/CameraRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"
#include "platform/events/CameraEvent.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "support/AllocationCounter.h"

namespace sky::platform {
namespace {

// Frames run before measuring, so every list and pool has reached its size.
constexpr int kWarmUpFrames = 120;
constexpr int kFeedbackSets = 20;

class Runner final : public Component {
public:
    void Update() override { GetTransform().Translate({0.0f, 0.0f, 0.05f}, Space::World); }
};

// Switches the follow camera on and off every second and shakes the view three times a second,
// as a busy level would.
class Director final : public Component {
public:
    Ref<Entity> followCamera;
    void Update() override {
        const std::int64_t frame = GetWorld().GetTime().FrameCount();
        if (frame % 60 == 0) {
            followCamera->SetActive(!followCamera->IsActiveSelf());
        }
        if (frame % 20 == 0) {
            CameraRig::Of(GetWorld()).Shake(0.2f, 0.3f);
        }
    }
};

// Plays one of the sets each frame, in turn.
class Player final : public Component {
public:
    std::vector<Ref<FeedbackSet>> sets;
    void Update() override {
        const auto frame = static_cast<std::size_t>(GetWorld().GetTime().FrameCount());
        if (FeedbackSet* set = sets[frame % sets.size()].Get()) {
            set->PlayFeedbacks({0.0f, 1.0f, static_cast<float>(frame % 50)}, 1.0f);
        }
    }
};

Entity& AddMainCamera(World& world) {
    Entity& camera = world.CreateEntity("Main Camera");
    camera.SetTag(std::string(RenderSystem::MainCameraTag));
    camera.AddComponent<Camera>();
    return camera;
}

VirtualCamera& AddVirtualCamera(World& world, const char* name, int priority, glm::vec3 position) {
    Entity& entity = world.CreateEntity(name);
    entity.GetTransform().SetPosition(position);
    auto& camera = entity.AddComponent<VirtualCamera>();
    camera.priority = priority;
    return camera;
}

void MeasureFrames(benchmark::State& state, World& world) {
    world.StepFrames(kWarmUpFrames);
    const testing::AllocationScope heap;
    for (auto _ : state) {
        world.Step();
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(heap.Count()), benchmark::Counter::kAvgIterations);
}

void BM_CameraRigFollowBlendShake(benchmark::State& state) {
    World world;
    AddMainCamera(world);
    Entity& player = world.CreateEntity("Player");
    auto& runner = player.AddComponent<Runner>();
    AddVirtualCamera(world, "vistaStadyCam", 10, {0.0f, 8.0f, -12.0f});
    AddVirtualCamera(world, "vistaCamBurg", 5, {10.0f, 12.0f, 40.0f});
    VirtualCamera& follow = AddVirtualCamera(world, "vistaFollowCam1", 20, {0.0f, 3.0f, -6.0f});
    follow.follow = true;
    follow.followOffset = {0.0f, 3.0f, -6.0f};
    follow.followDamping = 0.1f;
    follow.lookAt = player.GetTransform();
    world.CreateEntity("Director").AddComponent<Director>().followCamera = follow.GetEntity();
    world.Events().Raise(CameraEvent{CameraEventType::SetTargetCharacter, &runner});
    world.Events().Raise(CameraEvent{CameraEventType::StartFollowing, nullptr});
    MeasureFrames(state, world);
}
BENCHMARK(BM_CameraRigFollowBlendShake)->Unit(benchmark::kMicrosecond);

void BM_FeedbackSetPlayEveryFrame(benchmark::State& state) {
    World world;
    AddMainCamera(world);
    AddVirtualCamera(world, "vistaStadyCam", 10, {0.0f, 8.0f, -12.0f});
    auto& player = world.CreateEntity("Player").AddComponent<Player>();
    for (int i = 0; i < kFeedbackSets; ++i) {
        Entity& holder = world.CreateEntity("Hit" + std::to_string(i));
        Entity& spark = holder.CreateChild("Spark");
        auto& particles = spark.AddComponent<ParticleSystem>();
        particles.playOnAwake = false;
        auto& set = holder.AddComponent<FeedbackSet>();
        Feedback burst;
        burst.particles = particles;
        Feedback punch;
        punch.kind = FeedbackKind::ScalePunch;
        punch.punchTarget = holder.GetTransform();
        Feedback shake;
        shake.kind = FeedbackKind::CameraShake;
        shake.delay = 0.1f;
        set.feedbacks = {burst, punch, shake};
        set.Initialization(&holder);
        player.sets.emplace_back(set);
    }
    MeasureFrames(state, world);
}
BENCHMARK(BM_FeedbackSetPlayEveryFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::platform
