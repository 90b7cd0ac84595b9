// The physics step under load, one step per iteration: 100 and 1,000 boxes settling, and 500 stuck
// weapons with 20 flying beside the 20 alone; dropped again every two seconds (untimed) so steps
// stay busy. Then 0, 100 and 500 stuck weapons beside the 20, for what one left in a level costs,
// and what making a weapon's body costs.
// Reports allocations per step through operator new and through Bullet's allocator.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "BulletAllocationCounter.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace sky::platform {
namespace {

constexpr float StepSeconds = 0.02f;
// Steps per drop: two seconds, enough for a pile to come down and mostly settle.
constexpr int StepsPerDrop = 100;
constexpr int WarmUpDrops = 3;

struct Drop {
    RigidBody* body;
    glm::vec3 start;
    glm::vec3 velocity;
};

void Redrop(const std::vector<Drop>& drops) {
    for (const Drop& drop : drops) {
        drop.body->SetPosition(drop.start);
        drop.body->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        drop.body->SetVelocity(drop.velocity);
        drop.body->SetAngularVelocity(glm::vec3(0.0f));
        drop.body->WakeUp();
    }
}

void AddGround(World& world) {
    Entity& ground = world.CreateEntity("Ground");
    ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().SetSize({400.0f, 1.0f, 400.0f});
}

// `count` unit boxes in layers of a 10-wide grid, a little apart, falling onto the ground.
std::vector<Drop> AddFallingBoxes(World& world, int count, glm::vec3 origin) {
    std::vector<Drop> drops;
    for (int i = 0; i < count; ++i) {
        const int layer = i / 100;
        const glm::vec3 start = origin + glm::vec3(static_cast<float>(i % 10) * 1.2f, 1.0f + layer * 1.3f,
                                                   static_cast<float>((i / 10) % 10) * 1.2f);
        Entity& box = world.CreateEntity("Box");
        box.GetTransform().SetPosition(start);
        box.AddComponent<BoxCollider>();
        drops.push_back({&box.AddComponent<RigidBody>(), start, glm::vec3(0.0f)});
    }
    return drops;
}

// Steps the physics once per iteration, dropping everything again every StepsPerDrop steps.
void MeasureSteps(benchmark::State& state, PhysicsWorld& physics, const std::vector<Drop>& drops) {
    // Whole drops first, so pools and buffers have grown to what a drop needs (piles come down
    // a little differently each time, and the busiest drop sets the sizes).
    for (int drop = 0; drop < WarmUpDrops; ++drop) {
        for (int i = 0; i < StepsPerDrop; ++i) {
            physics.PhysicsStep(StepSeconds);
        }
        Redrop(drops);
    }
    std::uint64_t newCalls = 0;
    std::uint64_t bulletCalls = 0;
    std::uint64_t bulletHeapCalls = 0;
    int sinceDrop = 0;
    for (auto _ : state) {
        if (sinceDrop == StepsPerDrop) {
            state.PauseTiming();
            Redrop(drops);
            sinceDrop = 0;
            state.ResumeTiming();
        }
        const bench::BothAllocators heap;
        physics.PhysicsStep(StepSeconds);
        newCalls += heap.New();
        bulletCalls += heap.Bullet();
        bulletHeapCalls += heap.BulletHeap();
        ++sinceDrop;
    }
    state.counters["allocs_per_step"] =
        benchmark::Counter(static_cast<double>(newCalls), benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs_per_step"] =
        benchmark::Counter(static_cast<double>(bulletCalls), benchmark::Counter::kAvgIterations);
    state.counters["bullet_heap_allocs_per_step"] =
        benchmark::Counter(static_cast<double>(bulletHeapCalls), benchmark::Counter::kAvgIterations);
    state.counters["bodies"] = static_cast<double>(drops.size());
}

void BM_Physics100(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = Physics(world);
    AddGround(world);
    MeasureSteps(state, physics, AddFallingBoxes(world, 100, {-6.0f, 0.0f, -6.0f}));
}
BENCHMARK(BM_Physics100)->Unit(benchmark::kMicrosecond);

void BM_Physics1000(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = Physics(world);
    AddGround(world);
    MeasureSteps(state, physics, AddFallingBoxes(world, 1000, {-6.0f, 0.0f, -6.0f}));
}
BENCHMARK(BM_Physics1000)->Unit(benchmark::kMicrosecond);

// 20 weapons thrown across the level: a small solid tip inside a larger trigger, as thrown.
std::vector<Drop> AddFlyingWeapons(World& world) {
    std::vector<Drop> drops;
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 start(static_cast<float>(i) * 2.0f - 20.0f, 1.5f, -30.0f);
        Entity& weapon = world.CreateEntity("Flying");
        weapon.GetTransform().SetPosition(start);
        weapon.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.6f});
        auto& reach = weapon.AddComponent<SphereCollider>();
        reach.SetRadius(0.5f);
        reach.SetTrigger(true);
        auto& body = weapon.AddComponent<RigidBody>();
        body.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
        drops.push_back({&body, start, glm::vec3(0.0f, 9.0f, 30.0f)});
    }
    return drops;
}

// Weapons that stuck where they landed: kinematic, resting on the ground, triggers overlapping it.
void AddStuckWeapons(World& world, int count) {
    for (int i = 0; i < count; ++i) {
        Entity& weapon = world.CreateEntity("Stuck");
        weapon.GetTransform().SetPosition(
            {static_cast<float>(i % 25) * 1.5f - 18.0f, 0.05f, static_cast<float>(i / 25) * 1.5f - 10.0f});
        weapon.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.6f});
        auto& reach = weapon.AddComponent<SphereCollider>();
        reach.SetRadius(0.5f);
        reach.SetTrigger(true);
        weapon.AddComponent<RigidBody>().SetKinematic(true);
    }
}

void BM_PhysicsFlying20(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = Physics(world);
    AddGround(world);
    MeasureSteps(state, physics, AddFlyingWeapons(world));
}
BENCHMARK(BM_PhysicsFlying20)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStuck500(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = Physics(world);
    AddGround(world);
    AddStuckWeapons(world, 500);
    MeasureSteps(state, physics, AddFlyingWeapons(world));
}
BENCHMARK(BM_PhysicsStuck500)->Unit(benchmark::kMicrosecond);

// What the weapons left stuck in a level cost: 0, 100 and 500 of them beside 20 in flight. Each
// stands with its trigger overlapping the ground for good, as in play, and should cost next to
// nothing while nothing comes near it.
void BM_StuckWeapons(benchmark::State& state) {
    World world;
    PhysicsWorld& physics = Physics(world);
    AddGround(world);
    AddStuckWeapons(world, static_cast<int>(state.range(0)));
    MeasureSteps(state, physics, AddFlyingWeapons(world));
}
BENCHMARK(BM_StuckWeapons)->Arg(0)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// The physics share of making a weapon: a copy of the knife's body (kinematic, detecting nothing,
// a solid box and a trigger sphere) joining a world that already holds 100 stuck weapons, with
// the allocations of both allocators per copy. The copies are destroyed off the clock.
void BM_InstantiateWeaponBody(benchmark::State& state) {
    World world;
    (void)Physics(world);
    AddGround(world);
    AddStuckWeapons(world, 100);
    std::unique_ptr<Entity> knife = Entity::CreateTemplate("Knife");
    auto& body = knife->AddComponent<RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetDetectCollisions(false);
    knife->AddComponent<BoxCollider>().SetSize({0.12f, 0.12f, 0.6f});
    auto& reach = knife->AddComponent<SphereCollider>();
    reach.SetRadius(0.35f);
    reach.SetTrigger(true);
    world.Step();

    constexpr std::size_t Batch = 64;
    std::vector<Entity*> made;
    made.reserve(Batch);
    std::uint64_t news = 0;
    std::uint64_t bullets = 0;
    for (auto _ : state) {
        const bench::BothAllocators heap;
        made.push_back(
            &world.Instantiate(*knife, glm::vec3(0.0f, 1.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
        news += heap.New();
        bullets += heap.Bullet();
        if (made.size() == Batch) {
            state.PauseTiming();
            for (Entity* copy : made) {
                world.Destroy(*copy);
            }
            made.clear();
            world.Step();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_weapon"] =
        benchmark::Counter(static_cast<double>(news), benchmark::Counter::kAvgIterations);
    state.counters["bullet_allocs_per_weapon"] =
        benchmark::Counter(static_cast<double>(bullets), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InstantiateWeaponBody)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace sky::platform
