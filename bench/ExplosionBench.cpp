// A chain of 10 barrels, each with 8 debris pieces, set off from the first: the frame of the
// explosion (the whole chain goes off in it) and the frames that follow while the 80 pieces fly.
// The benchmark's time is the explosion frame; counters give the following frames and the heap
// allocations (operator new) made in the explosion frame, with smoke off (so that every one counted
// is beyond the smoke copies) or with smoke on (Arg 1). Bullet's own allocator is not counted.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Entity.h"
#include "platform/core/LayerMask.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "support/AllocationCounter.h"
#include "targets/ExlpodeMe.h"

namespace sky::targets {
namespace {

using platform::Entity;

constexpr int kBarrels = 10;
constexpr int kPieces = 8;
constexpr int kFollowingFrames = 30;
constexpr int kBarrelLayer = 12;
constexpr int kDebrisLayer = 13;

// Barrels 3 units apart along x, each reaching 4: every one sets off the next.
struct Chain {
    explicit Chain(bool smoke) {
        platform::PhysicsWorld& physics = platform::Physics(world);
        physics.IgnoreLayerCollision(kDebrisLayer, kBarrelLayer);
        Entity& ground = world.CreateEntity("Ground");
        ground.GetTransform().SetPosition({15.0f, -0.5f, 0.0f});
        ground.AddComponent<platform::BoxCollider>().SetSize({60.0f, 1.0f, 20.0f});
        for (int b = 0; b < kBarrels; ++b) {
            Entity& barrel = world.CreateEntity("Barrel" + std::to_string(b));
            barrel.SetLayer(kBarrelLayer);
            barrel.GetTransform().SetPosition({3.0f * static_cast<float>(b), 0.5f, 0.0f});
            barrel.AddComponent<platform::BoxCollider>();
            barrel.AddComponent<platform::RigidBody>().SetKinematic(true);
            Entity& model = barrel.CreateChild("Model");
            Entity& parts = barrel.CreateChild("Parts");
            for (int p = 0; p < kPieces; ++p) {
                Entity& piece = parts.CreateChild("Piece" + std::to_string(p));
                piece.SetLayer(kDebrisLayer);
                piece.GetTransform().SetLocalPosition({0.3f * static_cast<float>(p % 2 * 2 - 1),
                                                       0.2f * static_cast<float>(p / 2) - 0.3f, 0.0f});
                piece.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.2f));
                piece.AddComponent<platform::RigidBody>().SetKinematic(true);
                piece.SetActive(false);
            }
            auto& bomb = barrel.AddComponent<ExlpodeMe>();
            bomb.model = model;
            bomb.parentParts = parts.GetTransform();
            bomb.layerCheck = platform::LayerMask::Of(kBarrelLayer);
            bomb.radius = 4.0f;
            bomb.affectOthers = true;
            bomb.detonateBombs = true;
            if (smoke) {
                bomb.smokeParticle = smokeTemplate.get();
            }
            bombs.push_back(&bomb);
        }
        world.StepFrames(2);
    }

    std::unique_ptr<Entity> smokeTemplate = Entity::CreateTemplate("Smoke");
    platform::World world;
    std::vector<ExlpodeMe*> bombs;
};

void BM_ExplosionChain(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bool smoke = state.range(0) != 0;
    double followingSeconds = 0.0;
    double allocations = 0.0;
    double explodedBarrels = 0.0;
    for (auto _ : state) {
        Chain chain(smoke);
        const auto start = Clock::now();
        const testing::AllocationScope heap;
        chain.bombs.front()->Explode();
        chain.world.Step();
        allocations += static_cast<double>(heap.Count());
        const auto exploded = Clock::now();
        chain.world.StepFrames(kFollowingFrames);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(exploded - start).count());
        for (const ExlpodeMe* bomb : chain.bombs) {
            explodedBarrels += bomb->bombHasExploded ? 1.0 : 0.0;
        }
        followingSeconds += std::chrono::duration<double>(end - exploded).count() / kFollowingFrames;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["following_frame_ms"] = followingSeconds * 1e3 / iterations;
    state.counters["explosion_frame_allocs"] = allocations / iterations;
    // 10 when the chain went all the way.
    state.counters["exploded_barrels"] = explodedBarrels / iterations;
}
BENCHMARK(BM_ExplosionChain)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace sky::targets
