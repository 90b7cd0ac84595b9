// The bomb spawners with a real pool: the single spawner's first drop after a second of game time,
// its error for a copy that is not poolable; the multi-point spawner's drop at the section start
// on every level, its level table and fixed settings, the spawn points it draws, and the section
// end that stops it (and not the single one); a multi spawner without spawn points.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "flow/GameEvents.h"
#include "flow/MyGameManager.h"
#include "flow/ObjectPooler.h"
#include "platform/core/Entity.h"
#include "platform/events/GameEvent.h"
#include "platform/kit/Health.h"
#include "platform/kit/PoolableObject.h"
#include "platform/physics/RigidBody.h"
#include "support/TestWorld.h"
#include "targets/BombSpawner.h"
#include "targets/BombSpawnerMulti.h"

namespace sky::targets {
namespace {

using platform::Entity;

// Runs the spawners against a real object pool and judges them by which pooled copies are active
// and where they are. A test first fills the pool, which wakes it, then makes a spawner and sets
// its fields before stepping the world. Single spawners run on the game clock alone, while
// multi-point ones also wait for section events, which the tests raise by hand. The level number
// is a program-wide static, so tests that depend on it set it before making the spawner.
class BombSpawnerTest : public testing::TestWorld {
protected:
    BombSpawnerTest() {
        bomb->SetTag("Bomb");
        bomb->AddComponent<platform::PoolableObject>();
        // Without gravity a dropped bomb stays where it was placed, so its position still tells
        // which spawner or point it came from.
        bomb->AddComponent<platform::RigidBody>().SetUseGravity(false);
        bomb->AddComponent<platform::Health>();
        // Has no PoolableObject, unlike the bomb; the spawner's error case needs such a copy.
        plain->SetTag("Plain");
    }

    // Call once, before any spawner has to drop. Both originals are listed even when an amount is
    // zero, and the pool entity is activated last so that the pooler wakes with its list complete.
    void FillPool(int bombs, int plains = 0) {
        for (auto [original, amount] : {std::pair{bomb.get(), bombs}, std::pair{plain.get(), plains}}) {
            flow::ObjectPoolItem item;
            item.objectToPool = original;
            item.amountToPool = amount;
            pool.itemsToPool.push_back(item);
        }
        pool.parentPooledObj = &poolEntity.GetTransform();
        poolEntity.SetActive(true);
    }

    // The copies in use, taken as those active in themselves. Empty references are skipped.
    [[nodiscard]] std::vector<Entity*> Dropped() const {
        std::vector<Entity*> dropped;
        for (const platform::Ref<Entity>& copy : pool.PooledObjects()) {
            if (copy && copy->IsActiveSelf()) {
                dropped.push_back(copy.Get());
            }
        }
        return dropped;
    }

    // Spawn points are children at x = 0, 10, 20 and so on, 5 units up, so x identifies the point.
    // The caller sets the remaining fields before the first step.
    BombSpawnerMulti& MakeMulti(int points) {
        Entity& spawner = world.CreateEntity("Multi");
        auto& multi = spawner.AddComponent<BombSpawnerMulti>();
        for (int i = 0; i < points; ++i) {
            Entity& point = spawner.CreateChild("Point" + std::to_string(i));
            point.GetTransform().SetPosition({static_cast<float>(i) * 10.0f, 5.0f, 0.0f});
            multi.SpawnPoints.push_back(&point.GetTransform());
        }
        return multi;
    }

    // Listeners react within this call; tests check the spawner right after it without a step.
    void RaiseSectionStart() { platform::RaiseGameEvent(world.Events(), flow::GameEvents::SectionStart); }

    std::unique_ptr<Entity> bomb = Entity::CreateTemplate("Bomb");
    std::unique_ptr<Entity> plain = Entity::CreateTemplate("Plain");
    // Deactivated before the pooler is added, so that the pooler does not start with an empty
    // list. It must be declared before `pool`, whose initialiser uses it.
    Entity& poolEntity = [this]() -> Entity& {
        Entity& e = world.CreateEntity("Pool");
        e.SetActive(false);
        return e;
    }();
    flow::ObjectPooler& pool = poolEntity.AddComponent<flow::ObjectPooler>();
};

TEST_F(BombSpawnerTest, DropsTheFirstBombOnceMoreThanASecondOfGameTimeHasPassedAtItsPosition) {
    FillPool(3);
    Entity& spawner = world.CreateEntity("Spawner");
    spawner.GetTransform().SetPosition({1.0f, 8.0f, 3.0f});
    spawner.AddComponent<BombSpawner>();
    StepFrames(60);
    EXPECT_TRUE(Dropped().empty()) << "one second is not more than one second";
    StepFrames(1);
    ASSERT_EQ(Dropped().size(), 1u);
    EXPECT_EQ(Dropped()[0]->GetTransform().GetPosition(), glm::vec3(1.0f, 8.0f, 3.0f));
    EXPECT_TRUE(Dropped()[0]->GetComponent<platform::PoolableObject>()->IsSpawnComplete());

    // A spawner made later drops in its first frame: the clock is the game's.
    Entity& late = world.CreateEntity("Late");
    // The first spawner's next drop is still about a second off, so the second copy can only come
    // from this one.
    late.AddComponent<BombSpawner>();
    StepFrames(1);
    EXPECT_EQ(Dropped().size(), 2u);
}

TEST_F(BombSpawnerTest, ACopyThatIsNotPoolableIsReportedEveryFrameAndNotDropped) {
    FillPool(0, 1);
    Entity& spawner = world.CreateEntity("Dropper");
    auto& single = spawner.AddComponent<BombSpawner>();
    single.SpawnObjTag = "Plain";
    // A failed drop does not restart the wait, so the spawner tries again in each of the three
    // frames after the 60th.
    StepFrames(63);
    EXPECT_TRUE(Dropped().empty());
    EXPECT_EQ(
        log.CountExactly("Dropper is trying to spawn objects that don't have a PoolableObject component."), 3)
        << "frames 61, 62 and 63";
}

TEST_F(BombSpawnerTest, TheMultiSpawnerDropsAtEachSectionStartAndTimesByTheLevelTable) {
    struct Case {
        int level;
        bool fixed;
        float min, max;
        bool timedDrops;
    };
    // Set on the entity: 7 to 8 seconds.
    const Case cases[] = {
        {3, false, 7.0f, 8.0f, false}, {5, false, 4.0f, 6.0f, false}, {12, false, 3.0f, 5.0f, true},
        {25, false, 2.5f, 4.5f, true}, {25, true, 7.0f, 8.0f, true},
    };
    FillPool(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.fixed ? " fixed" : ""));
        // Puts the previous case's bombs back, so that each count starts from zero.
        pool.DisableAll();
        flow::MyGameManager::CurLevelNum = c.level;
        BombSpawnerMulti& multi = MakeMulti(1);
        multi.MinFrequency = 7.0f;
        multi.MaxFrequency = 8.0f;
        multi.UseFixedSettings = c.fixed;
        multi.SpawnStartAtLevel = 10;
        world.Step();
        EXPECT_FALSE(multi.CanSpawn);

        RaiseSectionStart();
        EXPECT_TRUE(multi.CanSpawn);
        EXPECT_EQ(Dropped().size(), 1u) << "the drop at the start ignores SpawnStartAtLevel";
        EXPECT_EQ(multi.MinFrequency, c.min);
        EXPECT_EQ(multi.MaxFrequency, c.max);
        EXPECT_GE(multi._nextFrequency, c.min);
        EXPECT_LE(multi._nextFrequency, c.max);
        // The extra 0.05 s is three frames, enough to pass the drawn time but far short of another
        // drop, at least 2.5 s later.
        StepSeconds(multi._nextFrequency + 0.05);
        EXPECT_EQ(Dropped().size(), c.timedDrops ? 2u : 1u);
        // Gone before the next case, whose section start it would otherwise answer too.
        world.Destroy(multi.GetEntity());
        world.Step();
    }
}

TEST_F(BombSpawnerTest, OfThreeSpawnPointsOnlyTheFirstTwoAreUsedAndTheBodyMovesWithTheDrop) {
    FillPool(40);
    flow::MyGameManager::CurLevelNum = 20;
    BombSpawnerMulti& multi = MakeMulti(3);
    multi.SpawnStartAtLevel = 0;
    world.Step();
    RaiseSectionStart();
    StepSeconds(60.0);
    std::set<float> xs;
    for (const Entity* dropped : Dropped()) {
        xs.insert(dropped->GetTransform().GetPosition().x);
        EXPECT_EQ(dropped->GetComponent<platform::RigidBody>()->GetPosition(),
                  dropped->GetTransform().GetPosition());
    }
    // At worst 60 / 4.5 gives 13 timed drops, plus the one at the start. At best there are about
    // 25, so 40 copies are enough.
    EXPECT_GE(Dropped().size(), 14u) << "about one every 2.5 to 4.5 s for a minute";
    // The third point, at x = 20, must not appear.
    EXPECT_EQ(xs, (std::set<float>{0.0f, 10.0f}));
}

TEST_F(BombSpawnerTest, SectionCompletedStopsTheMultiSpawnerButNotTheSingleOne) {
    FillPool(40);
    flow::MyGameManager::CurLevelNum = 12;
    BombSpawnerMulti& multi = MakeMulti(1);
    multi.SpawnStartAtLevel = 0;
    // Turns off the drop at the section start, so a bomb at the multi spawner's point could only
    // be a timed one.
    multi.PreSpawnOnInit = false;
    auto& single = world.CreateEntity("Single").AddComponent<BombSpawner>();
    world.Step();
    RaiseSectionStart();
    EXPECT_TRUE(log.Contains("START BOMB NOW"));
    platform::RaiseGameEvent(world.Events(), flow::GameEvents::SectionCompleted);
    EXPECT_FALSE(multi.CanSpawn);
    EXPECT_TRUE(single.CanSpawn);
    // At level 12 the range is 3 to 5 s, so a multi spawner still running would drop at least once
    // in this time.
    StepSeconds(10.0);
    for (const Entity* dropped : Dropped()) {
        EXPECT_NE(dropped->GetTransform().GetPosition(), multi.SpawnPoints[0]->GetPosition());
    }
    EXPECT_GE(Dropped().size(), 9u) << "the single one goes on, one a second";
}

TEST_F(BombSpawnerTest, AMultiSpawnerWithoutSpawnPointsIsReportedOnceAndDropsNothing) {
    FillPool(3);
    BombSpawnerMulti& multi = MakeMulti(0);
    multi.SpawnStartAtLevel = 0;
    world.Step();
    RaiseSectionStart();
    // Time passes after the section start, so the single report also shows that it is not repeated
    // frame by frame.
    StepSeconds(5.0);
    EXPECT_TRUE(Dropped().empty());
    EXPECT_EQ(log.CountExactly("BOMBSPAWNER: [Multi] SpawnPoints is empty; it drops nothing"), 1);
}

} // namespace
} // namespace sky::targets
