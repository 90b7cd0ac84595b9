// A long headless run of the game's scene, counted at every level end: what is alive in the world
// must not grow with the number of levels played. A run of thousands of levels once grew by about
// 20 KB a level because each broken crate stayed at the scene root for good, its lid spawning ever
// more bonuses from the pool as later levels were built under it. Counts, not bytes or times: the
// same seed plays the same course, so the figures are the same on every machine and build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "flow/ObjectPooler.h"
#include "platform/core/Entity.h"
#include "platform/core/World.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "runner/HeadlessRun.h"

namespace sky::runner {
namespace {

using namespace platform;

// The warm-up lets the pool's first fill wear off; after it, the levels of the second stretch must
// need no more on average than those of the first, give or take what one layout needs more than
// another. Each thing that piled up before grew by a third or more from one stretch to the next.
constexpr int WarmUpLevels = 5;
constexpr int FirstStretchEnd = 20;
constexpr int Levels = 40;
constexpr double Tolerance = 0.15;

struct Alive {
    std::size_t roots = 0;
    std::size_t entities = 0;
    std::size_t components = 0;
    std::size_t physicsObjects = 0;
    std::size_t touchingPairs = 0;
    std::size_t pooled = 0;
};

void CountTree(const Entity& entity, Alive& alive) {
    ++alive.entities;
    alive.components += entity.GetComponentCount();
    for (std::size_t i = 0; i < entity.GetChildCount(); ++i) {
        CountTree(entity.GetChild(i), alive);
    }
}

Alive CountAlive(World& world) {
    Alive alive;
    alive.roots = world.GetRootCount();
    for (std::size_t i = 0; i < world.GetRootCount(); ++i) {
        CountTree(world.GetRoot(i), alive);
    }
    bullet::BulletWorld& bullet = Physics(world).Bullet();
    alive.physicsObjects = static_cast<std::size_t>(bullet.Dynamics().getNumCollisionObjects());
    alive.touchingPairs = bullet.Contacts().PairCount();
    if (const flow::ObjectPooler* pool = flow::ObjectPooler::SharedInstance()) {
        alive.pooled = pool->PooledObjects().size();
    }
    return alive;
}

struct Measure {
    const char* name;
    std::size_t Alive::*field;
};

constexpr Measure Measures[] = {
    {"scene roots", &Alive::roots},
    {"entities", &Alive::entities},
    {"components", &Alive::components},
    {"physics objects", &Alive::physicsObjects},
    {"touching pairs", &Alive::touchingPairs},
    {"pooled copies", &Alive::pooled},
};

class LongRunCounts : public ::testing::TestWithParam<int> {};

TEST_P(LongRunCounts, TheLaterLevelsKeepNoMoreAliveThanTheEarlierOnesNeeded) {
    HeadlessRunOptions options;
    options.contentRoot = SKY_CONTENT_DIR;
    options.scene = "scenes/SampleScene.json";
    options.seed = static_cast<std::uint64_t>(GetParam());
    options.levels = Levels;
    std::ostringstream out;
    std::ostringstream err;
    const std::unique_ptr<HeadlessRun> run = HeadlessRun::Open(options, err);
    ASSERT_NE(run, nullptr) << err.str();
    std::vector<Alive> atLevelEnd;
    while (run->Step(out, err)) {
        if (run->Results().size() > atLevelEnd.size()) {
            atLevelEnd.push_back(CountAlive(run->GetWorld()));
        }
    }
    ASSERT_FALSE(run->Failed()) << err.str();
    ASSERT_EQ(atLevelEnd.size(), static_cast<std::size_t>(Levels)) << out.str();

    for (const Measure& measure : Measures) {
        double firstSum = 0.0;
        double laterSum = 0.0;
        std::string series;
        for (std::size_t level = 0; level < atLevelEnd.size(); ++level) {
            const std::size_t count = atLevelEnd[level].*measure.field;
            series += ' ';
            series += std::to_string(count);
            if (level >= WarmUpLevels) {
                (level < FirstStretchEnd ? firstSum : laterSum) += static_cast<double>(count);
            }
        }
        const double firstMean = firstSum / (FirstStretchEnd - WarmUpLevels);
        const double laterMean = laterSum / (Levels - FirstStretchEnd);
        EXPECT_LE(laterMean, firstMean * (1.0 + Tolerance))
            << measure.name << " at each level end:" << series;
    }
}

// Seeds whose courses break crates in many of their levels.
INSTANTIATE_TEST_SUITE_P(Seeds, LongRunCounts, ::testing::Values(1, 2));

} // namespace
} // namespace sky::runner
