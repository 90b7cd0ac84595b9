// Pooled copies: the spawn-complete notice and its bindings, and the lifetime after which a
// copy switches itself back off.
#include <gtest/gtest.h>

#include "platform/core/Action.h"
#include "platform/kit/PoolableObject.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

class PoolableObjectTest : public testing::TestWorld {
protected:
    // A pooled copy, made switched off with its settings in place, as a pool leaves it.
    PoolableObject& Copy(float lifeTime) {
        Entity& entity = world.CreateEntity("Bomb(Clone)");
        entity.SetActive(false);
        auto& poolable = entity.AddComponent<PoolableObject>();
        poolable.LifeTime = lifeTime;
        return poolable;
    }
};

TEST_F(PoolableObjectTest, SpawnCompleteRunsItsBindingsAndIsForgottenOnReturn) {
    PoolableObject& bomb = Copy(0.0f);
    Entity& fuse = world.CreateEntity("Fuse");
    fuse.SetActive(false);
    Action light;
    light.target = fuse;
    light.operation = "SetActive";
    light.argument.kind = ArgumentKind::Bool;
    light.argument.boolValue = true;
    bomb.OnSpawnComplete.actions.push_back(light);

    bomb.GetEntity().SetActive(true);
    EXPECT_FALSE(bomb.IsSpawnComplete());
    bomb.TriggerOnSpawnComplete();
    EXPECT_TRUE(bomb.IsSpawnComplete());
    EXPECT_TRUE(fuse.IsActiveSelf());

    bomb.Deactivate();
    EXPECT_FALSE(bomb.GetEntity().IsActiveSelf());
    bomb.GetEntity().SetActive(true);
    EXPECT_FALSE(bomb.IsSpawnComplete()) << "a new spawn waits for its own notice";
}

TEST_F(PoolableObjectTest, LifeTimeSwitchesTheCopyOffThatLongAfterEachActivation) {
    PoolableObject& bomb = Copy(0.5f);
    Entity& entity = bomb.GetEntity();
    entity.SetActive(true);
    StepFrames(29);
    EXPECT_TRUE(entity.IsActiveSelf());
    world.Step();
    EXPECT_FALSE(entity.IsActiveSelf()) << "0.5 s is 30 frames";

    // Taken back early and handed out again: the countdown starts afresh.
    entity.SetActive(true);
    StepFrames(20);
    entity.SetActive(false);
    entity.SetActive(true);
    StepFrames(20);
    EXPECT_TRUE(entity.IsActiveSelf());
    StepFrames(10);
    EXPECT_FALSE(entity.IsActiveSelf());

    // Only the component switched off and on: still one countdown, from the new start.
    entity.SetActive(true);
    StepFrames(10);
    bomb.SetEnabled(false);
    bomb.SetEnabled(true);
    StepFrames(25);
    EXPECT_TRUE(entity.IsActiveSelf());
    StepFrames(5);
    EXPECT_FALSE(entity.IsActiveSelf());
}

TEST_F(PoolableObjectTest, WithoutALifeTimeItStaysUntilTakenBack) {
    PoolableObject& bomb = Copy(0.0f);
    bomb.GetEntity().SetActive(true);
    StepSeconds(5.0);
    EXPECT_TRUE(bomb.GetEntity().IsActiveSelf());
}

} // namespace
} // namespace sky::platform
