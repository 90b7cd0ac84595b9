// The level's explosives: each build collects them (inactive ones too) from the record's
// rootSection, and the next clearing destroys them, all but those held by a "Boss" piece and
// those that no longer have a parent.
#include <gtest/gtest.h>

#include <string>

#include "flow/LevelSectionSpawner.h"
#include "flow/ObjectPooler.h"
#include "platform/core/Entity.h"
#include "platform/events/LevelEvent.h"
#include "support/TestWorld.h"
#include "targets/ExlpodeMe.h"

namespace sky::flow {
namespace {

using platform::Entity;
using platform::Ref;

class LevelExplosivesTest : public testing::TestWorld {
protected:
    LevelExplosivesTest() {
        Entity& poolEntity = world.CreateEntity("Pool");
        poolEntity.AddComponent<ObjectPooler>().parentPooledObj = poolEntity.GetTransform();

        Entity& spawnerEntity = world.CreateEntity("Spawner");
        spawnerEntity.SetActive(false);
        spawner = &spawnerEntity.AddComponent<LevelSectionSpawner>();
        spawner->SectionColors.resize(1);
        spawner->AllEnviroments = {{&environment}};
        LevelData level;
        level.Enviroment = environment.GetTransform();
        level.Castle = castle.GetTransform();
        level.rootSection = levelRoot.GetTransform();
        spawner->levelsData = {level};
        spawnerEntity.SetActive(true);
        StepFrames(1);
    }

    Ref<Entity> Bomb(Entity& parent, const std::string& name) {
        Entity& bomb = parent.CreateChild(name);
        bomb.AddComponent<targets::ExlpodeMe>().parentParts = bomb.GetTransform();
        return bomb;
    }

    Entity& environment = world.CreateEntity("Meadow");
    Entity& castle = world.CreateEntity("Castle");
    Entity& levelRoot = world.CreateEntity("LevelRoot");
    LevelSectionSpawner* spawner = nullptr;
};

TEST_F(LevelExplosivesTest, TheBuildCollectsTheLevelsExplosivesAndTheClearingKeepsOnlyBossAndParentlessOnes) {
    Entity& boss = levelRoot.CreateChild("Boss");
    boss.SetTag("Boss");
    Entity& crates = levelRoot.CreateChild("Crates");
    crates.SetActive(false);
    const Ref<Entity> onBoss = Bomb(boss, "BossBomb");
    const Ref<Entity> inactive = Bomb(crates, "CrateBomb");
    const Ref<Entity> plain = Bomb(levelRoot, "Barrel");
    const Ref<Entity> loose = Bomb(levelRoot, "Loose");
    world.CreateEntity("Elsewhere").AddComponent<targets::ExlpodeMe>();

    platform::RaiseLevelStart(world.Events());
    ASSERT_EQ(spawner->bombsInSection.size(), 4u) << "only those under rootSection, inactive ones too";
    // A chain took this one off its parent.
    loose->GetTransform().SetParent(nullptr, true);

    spawner->DisableAll();
    EXPECT_TRUE(spawner->bombsInSection.empty());
    world.Step();
    EXPECT_TRUE(onBoss) << "held by a Boss piece";
    EXPECT_TRUE(loose) << "held by nothing";
    EXPECT_FALSE(inactive);
    EXPECT_FALSE(plain);

    // The next build finds what is left.
    platform::RaiseLevelStart(world.Events());
    EXPECT_EQ(spawner->bombsInSection.size(), 1u);
}

} // namespace
} // namespace sky::flow
