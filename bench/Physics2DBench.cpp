// The 2D overlap layer's physics step: kinematic trigger boxes that never sleep over a field of
// circles that swing in and out of them, so every step has enters, stays and exits to deliver.
// Reports the cost of one step (moving the circles included) and heap allocations per step once
// the buffers have reached their size: there should be none.
#include <cmath>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Component.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "support/AllocationCounter.h"

namespace sky::platform {
namespace {

// Steps taken before measuring, so every circle has been in and out of an area at least once.
constexpr int kWarmUpSteps = 60;
constexpr float kStep = 0.02f;

// Counts what every listener hears; as small as a trigger callback gets.
std::int64_t heard = 0;
class TouchCounter final : public Component {
public:
    void OnTriggerEnter2D(Collider2D&) override { ++heard; }
    void OnTriggerStay2D(Collider2D&) override { ++heard; }
    void OnTriggerExit2D(Collider2D&) override { ++heard; }
};

struct Field2D {
    World world;
    std::vector<Transform*> circles;
    std::vector<glm::vec2> homes;
    int step = 0;
};

// One area for every three circles, on a grid two units apart; each circle swings 0.6 either
// side of its home, which takes it in and out of the area next to it.
void Build(Field2D& field, int colliders) {
    const int areas = colliders / 4;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(areas))));
    for (int i = 0; i < areas; ++i) {
        const glm::vec2 cell{2.0f * static_cast<float>(i % side), 2.0f * static_cast<float>(i / side)};
        Entity& area = field.world.CreateEntity("Area");
        area.GetTransform().SetPosition({cell, 0.0f});
        auto& box = area.AddComponent<BoxCollider2D>();
        box.isTrigger = true;
        box.size = {0.8f, 0.8f};
        auto& body = area.AddComponent<Rigidbody2D>();
        body.bodyType = RigidbodyType2D::Kinematic;
        body.sleepMode = RigidbodySleepMode2D::NeverSleep;
        area.AddComponent<TouchCounter>();
        for (int k = 0; k < 3; ++k) {
            const glm::vec2 home = cell + glm::vec2{0.2f * static_cast<float>(k), 0.8f};
            Entity& ball = field.world.CreateEntity("Ball");
            ball.GetTransform().SetPosition({home, 0.0f});
            ball.AddComponent<CircleCollider2D>().radius = 0.15f;
            ball.AddComponent<Rigidbody2D>();
            ball.AddComponent<TouchCounter>();
            field.circles.push_back(&ball.GetTransform());
            field.homes.push_back(home);
        }
    }
}

void Step(Field2D& field, Physics2DWorld& physics) {
    const float swing = 0.6f * std::sin(0.3f * static_cast<float>(field.step++));
    for (std::size_t i = 0; i < field.circles.size(); ++i) {
        field.circles[i]->SetPosition({field.homes[i] - glm::vec2{0.0f, swing}, 0.0f});
    }
    physics.PhysicsStep(kStep);
}

void BM_Physics2DStep(benchmark::State& state) {
    Field2D field;
    Build(field, static_cast<int>(state.range(0)));
    Physics2DWorld& physics = Physics2D(field.world);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        Step(field, physics);
    }
    const std::int64_t heardBefore = heard;
    const testing::AllocationScope heap;
    for (auto _ : state) {
        Step(field, physics);
    }
    const double allocations = static_cast<double>(heap.Count());
    state.counters["allocs_per_step"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    state.counters["callbacks_per_step"] =
        benchmark::Counter(static_cast<double>(heard - heardBefore), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Physics2DStep)->Arg(16)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::platform
