// The section spawner: a fixed level lined up at its spacing with the castle and overview camera
// behind, random levels drawn from their shuffled list and replayed after a loss, the wrap past
// the last level, tinting from the second level on, the two pool lookups, a pool that runs dry,
// set-up faults, clearing, boss pieces, and a spawner configured in a scene file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "flow/FlowTypes.h"
#include "flow/GameEvents.h"
#include "flow/LevelSectionSpawner.h"
#include "flow/MyGameManager.h"
#include "flow/ObjectPooler.h"
#include "flow/SetColor.h"
#include "platform/core/Action.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "support/Colors.h"
#include "support/TestWorld.h"
#include "ui/GUIManager.h"

namespace sky::flow {
namespace {

using namespace platform;
namespace Events = GameEvents;

// The colours the scene is made with.
constexpr Color SceneGround{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color SceneSand{0.9f, 0.8f, 0.5f, 1.0f};
constexpr Color SceneRock{0.3f, 0.3f, 0.3f, 1.0f};
constexpr Color SceneWater{0.1f, 0.3f, 0.9f, 1.0f};
using sky::testing::White;
// A level's own ground colour.
constexpr Color OwnGround{0.7f, 0.2f, 0.1f, 1.0f};

// Three colour sets told apart by every colour; the last is never drawn while there are more.
const flow::SectionColors Sets[3] = {
    {{0.0f, 0.6f, 0.8f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.2f, 0.7f, 0.2f, 1.0f}},
    {{0.8f, 0.4f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.9f, 0.9f, 0.6f, 1.0f}},
    {{0.3f, 0.0f, 0.5f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.4f, 0.1f, 0.4f, 1.0f}},
};

// Compares only the fog and ground colours, which differ in all three sets. The result is -1 for a
// set that is none of them, such as one not yet filled by a build.
int SetIndex(const flow::SectionColors& set) {
    for (int i = 0; i < 3; ++i) {
        if (set.fogColor == Sets[i].fogColor && set.GroundColor == Sets[i].GroundColor) {
            return i;
        }
    }
    return -1;
}

using sky::testing::MakeMaterial;

// A colour piece with its colours in place before it wakes, as a scene file leaves it.
SetColor& AddPiece(Entity& entity, std::vector<std::shared_ptr<Material>> materials, Color color1,
                   Color color2 = White) {
    // The entity is off while the component is added, so the piece can't wake before Color1 and
    // Color2 are set. Its earlier state is put back at the end, so a piece made on an inactive
    // entity stays inactive.
    const bool active = entity.IsActiveSelf();
    entity.SetActive(false);
    entity.AddComponent<MeshRenderer>().sharedMaterials = std::move(materials);
    SetColor& piece = entity.AddComponent<SetColor>();
    piece.Color1 = color1;
    piece.Color2 = color2;
    entity.SetActive(active);
    return piece;
}

// What is drawn now, as opposed to the piece's Color1 and Color2, which hold the target as soon as
// it is set. While a fade runs the two differ.
Color Slot(const SetColor& piece, int slot) {
    return piece.GetComponent<MeshRenderer>()->GetDrawColor(slot);
}

// A scene with a pool of five section templates, three environments (each with the island under
// the castle and a rock that is not ground), two castles, the overview camera, the water, the
// heads-up display and the spawner with three levels: fixed, random and a short fixed one.
class LevelSectionSpawnerTest : public testing::TestWorld {
protected:
    // The pool and the spawner are each created switched off, filled in and only then switched on,
    // so they wake with their settings complete. The environments, castles, camera and water must
    // exist before Configure() refers to them.
    LevelSectionSpawnerTest() {
        Entity& poolEntity = world.CreateEntity("Pool");
        poolEntity.SetActive(false);
        pooled = &poolEntity.CreateChild("Pooled");
        pool = &poolEntity.AddComponent<ObjectPooler>();
        pool->parentPooledObj = pooled->GetTransform();
        // 19 copies in all. The amounts matter to the tests: four of Sec_C is just enough for a
        // random level of four sections that draws it every time, and one too few for a level that
        // asks for five.
        pool->itemsToPool = {Item(secA, 5), Item(secB, 5), Item(secC, 4), Item(bridge, 2),
                             Item(bridgeLong, 3)};
        poolEntity.SetActive(true);

        for (const char* name : {"Env0", "Env1", "Env2"}) {
            environments.push_back(&Environment(name));
        }
        for (const char* name : {"Castle0", "Castle1"}) {
            Entity& castle = world.CreateEntity(name);
            // Distinct x and y values let a test show that placing the castle changes its z alone.
            castle.GetTransform().SetPosition({1.0f, 2.0f, 0.0f});
            castle.SetActive(false);
            castles.push_back(&castle);
        }
        overviewCamera = &world.CreateEntity("CastleCam");
        // The water stands outside every environment, so a level reaches it only through its
        // record's WaterColor.
        water = &AddPiece(world.CreateEntity("Water"), {waterMaterial}, SceneWater);
        gui = &world.CreateEntity("HUD").AddComponent<ui::GUIManager>();

        Entity& spawnerEntity = world.CreateEntity("Spawner");
        spawnerEntity.SetActive(false);
        spawner = &spawnerEntity.AddComponent<LevelSectionSpawner>();
        Configure();
        spawnerEntity.SetActive(true);
        // The pool fills and the spawner starts before the first level does.
        StepFrames(1);
    }

    // The spawner's settings as the scene has them; tests change what they are about.
    void Configure() {
        // Zero means no override: the level built then follows MyGameManager::CurLevelNum.
        spawner->testingLevel = 0;
        spawner->vistaCamBurg = *overviewCamera;
        spawner->poolSearchSetting = SearchPoolTag::Tag;
        spawner->SectionColors = {Sets[0], Sets[1], Sets[2]};
        spawner->AllEnviroments = {{environments[0]}, {environments[1]}, {environments[2]}};
        // The points 5, 8 and 3 differ so that a test can tell from PointsToSolve which record was
        // built.
        spawner->levelsData = {
            Fixed(*environments[0], *castles[0], {secA.get(), secB.get(), secA.get(), secB.get(), secA.get()},
                  5),
            Random(*castles[1], 4, {secA.get(), secB.get(), secC.get()}, 8),
            Fixed(*environments[2], *castles[0], {secC.get(), secA.get()}, 3),
        };
        spawner->levelsData[1].WaterColor = water;
    }

    // A fixed level's record: one entry for each section, placed in the order given. The same
    // template may appear more than once, and each appearance asks the pool for another copy.
    static LevelData Fixed(Entity& environment, Entity& castle, std::initializer_list<Entity*> sections,
                           int points) {
        LevelData level;
        level.Enviroment = environment.GetTransform();
        level.Castle = castle.GetTransform();
        level.PointsToSolve = points;
        for (Entity* section : sections) {
            level.sectionEnviroments.push_back({section});
        }
        return level;
    }

    // The castle passed as the environment only fills the parameter and is cleared on the next
    // line: a random level draws its environment from AllEnviroments. The count is independent of
    // the list's length, so four sections can be drawn from three templates.
    static LevelData Random(Entity& castle, int count, std::initializer_list<Entity*> sections, int points) {
        LevelData level = Fixed(castle, castle, sections, points);
        level.Enviroment = nullptr;
        level.randomCreation = true;
        level.numOfSections = count;
        return level;
    }

    // The build happens inside this call, so tests read its result straight after, without
    // stepping the world.
    void StartLevel() { RaiseLevelStart(world.Events()); }

    // The stored level goes into the settings before the manager wakes, since the manager takes
    // CurLevelNum from there. With 1 stored, the random record is the one it plays.
    MyGameManager& CreateManager(int storedLevel) {
        world.GetSettings().SetInt(MyGameManager::MaxPassedLevelKey, storedLevel);
        Entity& entity = world.CreateEntity("GameManager");
        entity.SetActive(false);
        MyGameManager& manager = entity.AddComponent<MyGameManager>();
        entity.SetActive(true);
        return manager;
    }

    /* WHAT WAS BUILT */
    std::vector<std::string> PlacedNames() const {
        // Names of the placed copies in chain order, with the "(Clone)" ending the pool's copies
        // carry. A destroyed section shows up as "(gone)", so a comparison fails readably instead
        // of reading through a dead reference.
        std::vector<std::string> names;
        for (const Ref<Entity>& section : spawner->listSections) {
            names.push_back(section ? section->GetName() : "(gone)");
        }
        return names;
    }
    // Tags are the same on a template and its copies, so these can be compared directly with
    // TagsOf() on a record.
    std::vector<std::string> PlacedTags() const {
        std::vector<std::string> tags;
        for (const Ref<Entity>& section : spawner->listSections) {
            tags.push_back(section ? section->GetTag() : "(gone)");
        }
        return tags;
    }
    // Positions local to the environment, so moving the environment doesn't change them. A
    // destroyed section gives -1, which no place in the chain can have, as they start at 0 and
    // grow.
    std::vector<float> PlacedZ() const {
        std::vector<float> z;
        for (const Ref<Entity>& section : spawner->listSections) {
            z.push_back(section ? section->GetTransform().GetLocalPosition().z : -1.0f);
        }
        return z;
    }
    // The same view for a record's entries, which refer to templates and not to placed copies.
    static std::vector<std::string> TagsOf(const std::vector<SectionEnviroment>& entries) {
        std::vector<std::string> tags;
        for (const SectionEnviroment& entry : entries) {
            tags.push_back(entry.sectionTemplate ? entry.sectionTemplate->GetTag() : "(none)");
        }
        return tags;
    }
    // Looks for the environment of the record being played, which is the drawn one on a random
    // level. The result is -1 if it is not one of the fixture's three.
    int EnvironmentIndex() const {
        for (std::size_t i = 0; i < environments.size(); ++i) {
            if (spawner->CurrentLevelData.Enviroment == &environments[i]->GetTransform()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The section must be alive and have a "Ground" child with a SetColor, as Section() builds it;
    // nothing here checks for that.
    static SetColor& GroundOf(const Ref<Entity>& section) {
        return *section->Find("Ground")->GetComponent<SetColor>();
    }
    static SetColor& PieceIn(const Entity& environment, const char* name) {
        return *environment.Find(name)->GetComponent<SetColor>();
    }

    // The sections, the islands and the rocks share this one material. The rocks still draw in
    // SceneRock, so a piece's colours belong to its renderer and not to the material.
    std::shared_ptr<Material> groundMaterial = MakeMaterial("Ground", SceneGround);
    std::shared_ptr<Material> sandMaterial = MakeMaterial("Sand", SceneSand);
    std::shared_ptr<Material> waterMaterial = MakeMaterial("Water", SceneWater);

    // Section() puts groundMaterial into the template's renderer, so the materials have to be
    // declared above the templates; the other way round it would copy a pointer not yet
    // constructed.
    std::unique_ptr<Entity> secA = Section("Sec_A", "SecA");
    std::unique_ptr<Entity> secB = Section("Sec_B", "SecB");
    std::unique_ptr<Entity> secC = Section("Sec_C", "SecC");
    // Two templates sharing a tag: interchangeable when sections are asked for by tag.
    std::unique_ptr<Entity> bridge = Section("Bridge", "Bridge");
    std::unique_ptr<Entity> bridgeLong = Section("Bridge_Long", "Bridge");

    // These point to entities and components that belong to the world, and the constructor fills
    // them in.
    Entity* pooled = nullptr;
    ObjectPooler* pool = nullptr;
    std::vector<Entity*> environments;
    std::vector<Entity*> castles;
    Entity* overviewCamera = nullptr;
    SetColor* water = nullptr;
    ui::GUIManager* gui = nullptr;
    LevelSectionSpawner* spawner = nullptr;

private:
    // A section: its first child is where a thrower stands, its ground a one-material colour piece.
    std::unique_ptr<Entity> Section(const char* name, const char* tag) {
        // A template belongs to the fixture and not to the world. The pool makes the copies that
        // are placed, and the original never joins a level.
        std::unique_ptr<Entity> section = Entity::CreateTemplate(name);
        section->SetTag(tag);
        section->CreateChild("Stand").GetTransform().SetLocalPosition({0.0f, 0.5f, -4.0f});
        Entity& ground = section->CreateChild("Ground");
        // The tag marks what a level may tint; the rocks of an environment go without it and keep
        // their colour.
        ground.SetTag("Ground");
        ground.AddComponent<MeshRenderer>().sharedMaterials = {groundMaterial};
        ground.AddComponent<SetColor>().Color1 = SceneGround;
        return section;
    }

    // The item holds a plain pointer, so the fixture's unique_ptr has to keep the template alive
    // for as long as the pool may copy it.
    static ObjectPoolItem Item(const std::unique_ptr<Entity>& original, int amount) {
        ObjectPoolItem item;
        item.objectToPool = original.get();
        item.amountToPool = amount;
        return item;
    }

    // Starts switched off, so that a test can see the build switch it on. The island is tagged as
    // ground and has two materials, the rock has one and no tag: between them they show which
    // pieces are tinted and which way.
    Entity& Environment(const char* name) {
        Entity& environment = world.CreateEntity(name);
        environment.SetActive(false);
        Entity& island = environment.CreateChild("CastleInsel");
        island.SetTag("Ground");
        AddPiece(island, {groundMaterial, sandMaterial}, SceneGround, SceneSand);
        AddPiece(environment.CreateChild("Rocks"), {groundMaterial}, SceneRock);
        return environment;
    }
};

// Follows one full build from the chain to the castle, the camera and the display, then a second
// one with the sections left switched off.
TEST_F(LevelSectionSpawnerTest, AFixedLevelLinesUpItsSectionsWithTheCastleAndOverviewCameraBehind) {
    // A section keeps its world rotation and scale when it joins the environment.
    for (const Ref<Entity>& copy : pool->PooledObjects()) {
        // Every copy of SecB is turned and stretched, since the test doesn't choose which of them
        // the pool hands out.
        if (copy->CompareTag("SecB")) {
            copy->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
            copy->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
        }
    }
    // With the environment one unit down, a local y of 0 and a world y of 0 are different places,
    // so the checks below show that sections are placed in local space.
    environments[0]->GetTransform().SetPosition({0.0f, -1.0f, 0.0f});

    StartLevel();

    EXPECT_EQ(PlacedNames(), (std::vector<std::string>{"Sec_A(Clone)", "Sec_B(Clone)", "Sec_A(Clone)",
                                                       "Sec_B(Clone)", "Sec_A(Clone)"}));
    // The spacing is 16, so section i stands at 16 * i and the fifth at 64.
    EXPECT_EQ(PlacedZ(), (std::vector<float>{0.0f, 16.0f, 32.0f, 48.0f, 64.0f}));
    for (const Ref<Entity>& section : spawner->listSections) {
        SCOPED_TRACE(section->GetTransform().GetLocalPosition().z);
        EXPECT_EQ(section->GetParent(), environments[0]);
        EXPECT_TRUE(section->IsActiveInHierarchy());
        EXPECT_EQ(section->GetChild(0).GetName(), "Stand") << "where a thrower stands comes first";
        EXPECT_EQ(section->GetTransform().GetLocalPosition().x, 0.0f);
        EXPECT_EQ(section->GetTransform().GetLocalPosition().y, 0.0f);
    }
    // Index 1 is the first SecB in the chain, one of the copies turned above.
    const Transform& placedB = spawner->listSections[1]->GetTransform();
    EXPECT_NEAR(placedB.GetEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(placedB.GetLossyScale().x, 2.0f, 1e-5f);
    EXPECT_EQ(spawner->newSection.Get(), spawner->listSections.back().Get());

    EXPECT_TRUE(castles[0]->IsActiveSelf());
    // The castle stands 20 behind the last section: 64 + 20 = 84.
    EXPECT_EQ(castles[0]->GetTransform().GetPosition(), (glm::vec3{1.0f, 2.0f, 84.0f})) << "x and y stay";
    // The camera stands 14 in front of the castle, at 84 - 14 = 70, and at a fixed height.
    EXPECT_EQ(overviewCamera->GetTransform().GetLocalPosition(), (glm::vec3{0.0f, 17.5f, 84.0f - 14.0f}));
    EXPECT_TRUE(environments[0]->IsActiveSelf());
    EXPECT_FALSE(environments[1]->IsActiveSelf());
    EXPECT_EQ(gui->LevelScoreInt, 5);
    EXPECT_EQ(spawner->CurrentLevelData.PointsToSolve, 5);
    EXPECT_EQ(events.Count(Events::SectionCreated), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Built again without showing: the chain is placed switched off, and no copy is lost on the
    // way. A copy placed switched off is free in the pool's eyes and comes back for the next
    // request of its tag: refused, so that no entity holds two slots.
    const std::size_t copies = pool->PooledObjects().size();
    // The chain asks for A, B, A, B, A. The first two requests are met; the third finds the same
    // switched-off copy of A again and is refused, and so are the fourth and fifth.
    spawner->CreateNewSection(false);
    EXPECT_EQ(PlacedNames(), (std::vector<std::string>{"Sec_A(Clone)", "Sec_B(Clone)"}));
    EXPECT_EQ(PlacedZ(), (std::vector<float>{0.0f, 16.0f}));
    for (const Ref<Entity>& section : spawner->listSections) {
        EXPECT_FALSE(section->IsActiveSelf());
        EXPECT_EQ(section->GetParent(), environments[0]);
    }
    // Two refusals name SecA, for the third and fifth requests. The third error counted below is
    // the one for SecB, from the fourth.
    EXPECT_EQ(
        log.CountExactly("LevelSectionSpawner: level 0: the pool's next free section 'SecA' is already in "
                         "this chain (sections placed switched off still count as free)"),
        2);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(pool->PooledObjects().size(), copies);
    // Every copy is either under the pool's parent or in the chain: 17 + 2 = 19.
    EXPECT_EQ(pooled->GetChildCount() + spawner->listSections.size(), copies);
    EXPECT_EQ(events.Count(Events::SectionCreated), 2);
}

// Checks the rules of a random build over many draws: the shuffle only reorders the list, and the
// sections then come from its front.
TEST_F(LevelSectionSpawnerTest, ARandomLevelDrawsEverySectionFromTheFirstTwoEntriesOfItsShuffledList) {
    MyGameManager::CurLevelNum = 1;
    const std::vector<std::string> given = TagsOf(spawner->levelsData[1].sectionEnviroments);
    std::set<std::string> placedEver;
    bool reordered = false;
    for (int build = 0; build < 25; ++build) {
        SCOPED_TRACE(build);
        StartLevel();
        // The shuffle stays in the level's record; the record being played is a copy of it.
        const std::vector<std::string> order = TagsOf(spawner->levelsData[1].sectionEnviroments);
        EXPECT_EQ(TagsOf(spawner->CurrentLevelData.sectionEnviroments), order);
        // Compared as multisets, the lists must hold the same templates, whatever their order.
        EXPECT_EQ(std::multiset<std::string>(order.begin(), order.end()),
                  std::multiset<std::string>(given.begin(), given.end()));
        // One build with a changed order is enough. A single shuffle may happen to give the old
        // order back, so this is not asked of each build.
        reordered = reordered || order != given;

        const std::vector<std::string> placed = PlacedTags();
        ASSERT_EQ(placed.size(), 4u);
        for (const std::string& tag : placed) {
            // The draw leaves out the last index, so a list of three gives index 0 or 1. A
            // template can be drawn several times, and no pool amount here is below the four the
            // level may need.
            EXPECT_TRUE(tag == order[0] || tag == order[1]) << tag << " is last in the shuffled list";
            placedEver.insert(tag);
        }
        EXPECT_EQ(PlacedZ(), (std::vector<float>{0.0f, 16.0f, 32.0f, 48.0f}));
        // Four sections end at 48, and 48 + 20 = 68.
        EXPECT_EQ(castles[1]->GetTransform().GetPosition().z, 68.0f);
        EXPECT_EQ(spawner->listSections[0]->GetTransform().GetParent(),
                  spawner->CurrentLevelData.Enviroment.Get());
        EXPECT_EQ(spawner->levelsData[1].Enviroment.Get(), nullptr) << "the drawn environment is the copy's";
    }
    EXPECT_TRUE(reordered);
    // The last entry is skipped in each build, but the shuffle moves another template there, so
    // over the builds none is shut out.
    EXPECT_EQ(placedEver.size(), 3u) << "every template reaches the front of the list at some point";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Colour sets and environments are drawn by the same rule as sections, but their lists are not
// shuffled, so the last entry of a longer list is never used.
TEST_F(LevelSectionSpawnerTest, DrawsNeverPickTheLastColourSetOrEnvironmentAndASingleEntryIsAlwaysUsed) {
    MyGameManager::CurLevelNum = 1;
    std::set<int> setsDrawn;
    std::set<int> environmentsDrawn;
    for (int build = 0; build < 30; ++build) {
        StartLevel();
        setsDrawn.insert(SetIndex(spawner->CurrentSectionColor));
        environmentsDrawn.insert(EnvironmentIndex());
    }
    // Equality checks both sides: indices 0 and 1 each came up at least once, and index 2 did not.
    EXPECT_EQ(setsDrawn, (std::set<int>{0, 1}));
    EXPECT_EQ(environmentsDrawn, (std::set<int>{0, 1}));
    EXPECT_FALSE(environments[2]->IsActiveSelf());

    // Leaving out the last entry of a list of one would leave nothing to draw, so a single entry
    // has to be used as it is.
    spawner->SectionColors = {Sets[2]};
    spawner->AllEnviroments = {{environments[2]}};
    for (int build = 0; build < 3; ++build) {
        StartLevel();
        EXPECT_EQ(SetIndex(spawner->CurrentSectionColor), 2);
        EXPECT_EQ(EnvironmentIndex(), 2);
    }
}

// A loss keeps the sections, their order and the colour set, while the environment is drawn anew.
// The manager is part of the test because it marks the loss and starts the replay.
TEST_F(LevelSectionSpawnerTest, ALostRandomLevelIsReplayedWithItsTemplatesInOrderAndItsColourSet) {
    MyGameManager& manager = CreateManager(1);
    ASSERT_EQ(MyGameManager::CurLevelNum, 1);
    // The replay has to find its templates again under either pool setting. By name, a copy called
    // "Sec_A(Clone)" has to be matched to the template "Sec_A".
    for (const SearchPoolTag mode : {SearchPoolTag::Tag, SearchPoolTag::Name}) {
        SCOPED_TRACE(mode == SearchPoolTag::Tag ? "by tag" : "by name, \"(Clone)\" taken off the copies");
        spawner->poolSearchSetting = mode;
        // The loss at the end of the first mode sets this flag; if it stayed on, the second mode
        // would begin with a replay and not with a fresh draw.
        spawner->playerWasDead = false;
        manager.GoToNextLevel_Start();
        const std::vector<std::string> layout = PlacedNames();
        ASSERT_EQ(layout.size(), 4u);
        // The layout, colour set and shuffled order are taken before the loss, as each of the
        // replays is compared with this first build.
        const int colourSet = SetIndex(spawner->CurrentSectionColor);
        const std::vector<std::string> order = TagsOf(spawner->levelsData[1].sectionEnviroments);
        const float castleZ = castles[1]->GetTransform().GetPosition().z;

        RaiseGameEvent(world.Events(), Events::GameOver);
        ASSERT_TRUE(spawner->playerWasDead) << "the game manager marks the loss";
        // One GameOver covers all six replays: a replay that is played again must still find the
        // same layout. Several rounds also make it unlikely that a fresh draw passes for a replay
        // by chance.
        for (int replay = 0; replay < 6; ++replay) {
            SCOPED_TRACE(replay);
            manager.RestartLevel();
            EXPECT_EQ(PlacedNames(), layout);
            EXPECT_EQ(PlacedZ(), (std::vector<float>{0.0f, 16.0f, 32.0f, 48.0f}));
            EXPECT_EQ(SetIndex(spawner->CurrentSectionColor), colourSet);
            EXPECT_EQ(TagsOf(spawner->levelsData[1].sectionEnviroments), order) << "no new shuffle";
            // Index 2 is the last environment in the list, which a draw never gives.
            EXPECT_NE(EnvironmentIndex(), 2) << "the environment is drawn again";
            EXPECT_TRUE(spawner->CurrentLevelData.Enviroment->GetEntity().IsActiveSelf());
            EXPECT_TRUE(castles[1]->IsActiveSelf());
            EXPECT_EQ(castles[1]->GetTransform().GetPosition().z, castleZ);
            // Nothing may be left over in allSec when the build is done, or it would run into the
            // next one.
            EXPECT_TRUE(spawner->allSec.empty());
            EXPECT_EQ(MyGameManager::CurLevelNum, 1);
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// There are three records, indices 0 to 2. A current level of 3 or 7 builds record 2 and is itself
// set back to 2, while testingLevel picks the record and leaves the current level alone.
TEST_F(LevelSectionSpawnerTest, PastTheLastLevelTheLastRecordIsBuiltAgainAndTestingLevelOverridesTheIndex) {
    struct Row {
        const char* what;
        int curLevelNum;
        int testingLevel;
        int pointsBuilt; // which record was built: 5, 8 and 3 for records 0, 1 and 2
        int curLevelNumAfter;
    };
    const Row rows[] = {
        {"the first level", 0, 0, 5, 0},
        {"just after the last level is won", 3, 0, 3, 2},
        {"a stored count well past the records", 7, 0, 3, 2},
        {"testingLevel wins over the current level", 1, 2, 3, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MyGameManager::CurLevelNum = row.curLevelNum;
        spawner->testingLevel = row.testingLevel;
        StartLevel();
        EXPECT_EQ(spawner->CurrentLevelData.PointsToSolve, row.pointsBuilt);
        EXPECT_EQ(gui->LevelScoreInt, row.pointsBuilt);
        EXPECT_EQ(MyGameManager::CurLevelNum, row.curLevelNumAfter);
        // Taken from the current level before it is set back, and never below zero: 0 and 1 give
        // 0, 3 gives 2 and 7 gives 6.
        EXPECT_EQ(spawner->lastLevelNum, std::max(row.curLevelNum - 1, 0));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Compares the colours a piece is given with those it draws, just after the build and again once
// the fades have ended.
TEST_F(LevelSectionSpawnerTest, TheFirstLevelKeepsTheScenesColoursAndLaterOnesTintGroundAndWater) {
    // The first level gets the water too, so that its unchanged colour comes from the level's
    // place and not from a record without water.
    spawner->levelsData[0].WaterColor = water;
    // A fixed record replaces the random one, so each row is built in environments[0] and the same
    // island and rocks can be watched throughout.
    spawner->levelsData[1] = Fixed(*environments[0], *castles[1], {secA.get(), secB.get()}, 8);
    spawner->levelsData[1].WaterColor = water;
    // Setting the colour alone changes nothing; it is used only in the row that also turns
    // UseGroundColor on.
    spawner->levelsData[1].GroundColor = OwnGround;
    struct Row {
        const char* what;
        int level;
        bool useGroundColor;
    };
    const Row rows[] = {
        {"the first level keeps the scene's colours", 0, false},
        {"later levels take the drawn set's ground", 1, false},
        {"or the level's own ground colour", 1, true},
    };
    SetColor& island = PieceIn(*environments[0], "CastleInsel");
    SetColor& rocks = PieceIn(*environments[0], "Rocks");
    // The untinted row has to come first, while the island and the water still hold the colours
    // the scene gave them.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MyGameManager::CurLevelNum = row.level;
        spawner->levelsData[1].UseGroundColor = row.useGroundColor;
        StartLevel();
        // Only sets 0 and 1 can be drawn from three. Which one it is differs by chance, so the
        // expected colours are worked out from the set actually drawn.
        const flow::SectionColors drawn = spawner->CurrentSectionColor;
        ASSERT_TRUE(SetIndex(drawn) == 0 || SetIndex(drawn) == 1);
        const bool tinted = row.level >= 1;
        // The scene's colour on the first level, then the level's own ground if it asks for that,
        // otherwise the drawn set's ground.
        const Color ground = !tinted ? SceneGround : row.useGroundColor ? OwnGround : drawn.GroundColor;
        const Color waterColor = tinted ? drawn.fogColor : SceneWater;

        // Every colour piece under the environment is found, the placed sections' included.
        EXPECT_EQ(spawner->setColorCurEnv.size(), 2u + spawner->listSections.size());
        for (const Ref<Entity>& section : spawner->listSections) {
            EXPECT_EQ(GroundOf(section).Color1, ground);
            // The target is in Color1 at once, but the slot still draws something else, since a
            // piece with one material gets there over several frames.
            if (tinted) {
                EXPECT_NE(Slot(GroundOf(section), 0), ground) << "one material fades";
            }
        }
        // The island under the castle has two materials: white on top, the ground below, at once.
        EXPECT_EQ(island.Color1, tinted ? White : SceneGround);
        EXPECT_EQ(island.Color2, tinted ? ground : SceneSand);
        EXPECT_EQ(Slot(island, 0), island.Color1);
        EXPECT_EQ(Slot(island, 1), island.Color2);
        EXPECT_EQ(rocks.Color1, SceneRock) << "not ground: left alone";
        // The water takes the drawn set's fog colour, not its ground colour.
        EXPECT_EQ(water->Color1, waterColor);

        // Half a second is enough for the fades to land, so from here the drawn colours must equal
        // the targets.
        StepSeconds(0.5);
        for (const Ref<Entity>& section : spawner->listSections) {
            EXPECT_EQ(Slot(GroundOf(section), 0), ground);
        }
        EXPECT_EQ(Slot(*water, 0), waterColor);
        EXPECT_EQ(Slot(rocks, 0), SceneRock);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The two bridge templates share the tag "Bridge", so a search by tag can't tell them apart and
// one by name can.
TEST_F(LevelSectionSpawnerTest, ByTagAnyFreeCopySharingTheTagIsPlacedByNameOnlyTheTemplatesOwn) {
    // Asks for the long bridge three times. The pool has three of those and two plain ones, so
    // either search can fill the chain, but with different copies.
    spawner->levelsData[0] =
        Fixed(*environments[0], *castles[0], {bridgeLong.get(), bridgeLong.get(), bridgeLong.get()}, 5);
    struct Row {
        SearchPoolTag mode;
        std::vector<std::string> placed;
    };
    const Row rows[] = {
        // The pool walks its copies in creation order: the two plain bridges come first.
        {SearchPoolTag::Tag, {"Bridge(Clone)", "Bridge(Clone)", "Bridge_Long(Clone)"}},
        {SearchPoolTag::Name, {"Bridge_Long(Clone)", "Bridge_Long(Clone)", "Bridge_Long(Clone)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode == SearchPoolTag::Tag ? "Tag" : "Name");
        spawner->poolSearchSetting = row.mode;
        // Each build first takes back the sections of the one before. Without that the second row
        // would be a long bridge short, as the first row placed one.
        StartLevel();
        EXPECT_EQ(PlacedNames(), row.placed);
        EXPECT_EQ(PlacedZ(), (std::vector<float>{0.0f, 16.0f, 32.0f}));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A request the pool can't meet is reported and skipped, and the next section moves up into the
// free place.
TEST_F(LevelSectionSpawnerTest, WhenThePoolRunsDryTheChainIsShorterWithoutAGap) {
    // Four copies of Sec_C exist; the fifth request cannot be met and nothing expands.
    spawner->levelsData[0] =
        Fixed(*environments[0], *castles[0],
              {secC.get(), secC.get(), secC.get(), secC.get(), secC.get(), secA.get()}, 5);
    struct Row {
        SearchPoolTag mode;
        const char* error;
    };
    const Row rows[] = {
        {SearchPoolTag::Tag, "LevelSectionSpawner: level 0: the pool has no free section 'SecC'"},
        {SearchPoolTag::Name, "LevelSectionSpawner: level 0: the pool has no free section 'Sec_C'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        // Each row must count only its own error.
        log.Clear();
        spawner->poolSearchSetting = row.mode;
        StartLevel();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.CountExactly(row.error), 1);
        // Six were asked for and five placed: Sec_A stands at 64, where the missing Sec_C would
        // have been, and not at 80.
        EXPECT_EQ(PlacedTags(), (std::vector<std::string>{"SecC", "SecC", "SecC", "SecC", "SecA"}));
        EXPECT_EQ(PlacedZ(), (std::vector<float>{0.0f, 16.0f, 32.0f, 48.0f, 64.0f}));
        // Counted from the last section at 64, so 64 + 20 = 84. Counting requests would give 80 +
        // 20 = 100.
        EXPECT_EQ(castles[0]->GetTransform().GetPosition().z, 84.0f) << "behind the last section placed";
        EXPECT_EQ(overviewCamera->GetTransform().GetLocalPosition().z, 70.0f);
    }
}

// The first build comes up short because the pool ran dry; its replay then has only the sections
// that build managed to place.
TEST_F(LevelSectionSpawnerTest, AReplayWithFewerSectionsThanTheLevelAsksForPlacesThoseItHas) {
    MyGameManager::CurLevelNum = 1;
    // With a single template in the list each draw gives Sec_C, so five are asked for and the pool
    // has four.
    spawner->levelsData[1] = Random(*castles[1], 5, {secC.get()}, 8);
    StartLevel();
    ASSERT_EQ(log.CountExactly("LevelSectionSpawner: level 1: the pool has no free section 'SecC'"), 1);
    ASSERT_EQ(PlacedZ(), (std::vector<float>{0.0f, 16.0f, 32.0f, 48.0f}));
    ASSERT_EQ(castles[1]->GetTransform().GetPosition().z, 68.0f);

    log.Clear();
    // Sets the flag the game manager would set on a loss, as this test has no manager.
    spawner->playerWasDead = true;
    StartLevel();
    // The replay reports the shortage once, in its own words. It doesn't ask the pool for a fifth
    // section again, or the log would hold a second error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(
        log.CountExactly("LevelSectionSpawner: level 1: the replay has 4 of its 5 sections from the last "
                         "build; it places those"),
        1);
    EXPECT_EQ(PlacedTags(), (std::vector<std::string>{"SecC", "SecC", "SecC", "SecC"}));
    EXPECT_EQ(PlacedZ(), (std::vector<float>{0.0f, 16.0f, 32.0f, 48.0f}));
    // Same place as after the first build: 48 + 20 = 68.
    EXPECT_EQ(castles[1]->GetTransform().GetPosition().z, 68.0f);
}

// Each row starts from a good build of level 0, breaks one thing and builds again. It names the
// one error expected, how many sections are listed afterwards, and what else must or must not have
// changed.
TEST_F(LevelSectionSpawnerTest, SetUpFaultsAreReportedOnceAndTheBuildSkipsWhatNeedsThem) {
    struct Row {
        const char* what;
        std::function<void()> setUp;
        const char* error;
        std::size_t sections;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"no level records: nothing changes",
         [&] {
             // Level 4 would be set back to the last record if there were one. With no records it
             // has to stay at 4, and the five sections counted are those of the good build before.
             spawner->levelsData.clear();
             MyGameManager::CurLevelNum = 4;
         },
         "LevelSectionSpawner: levelsData is empty; no level is built", 5,
         [&] {
             EXPECT_EQ(MyGameManager::CurLevelNum, 4);
             EXPECT_EQ(events.Count(Events::SectionCreated), 0);
         }},
        {"testingLevel past the records: the level stays as it was", [&] { spawner->testingLevel = 9; },
         "LevelSectionSpawner: there is no level 9 (levelsData holds 3, testingLevel asks for it); the level "
         "stays as it was",
         5,
         [&] {
             // The level number is checked before anything is cleared, so the castle and the
             // sections of the earlier build are still standing.
             EXPECT_TRUE(castles[0]->IsActiveSelf());
             EXPECT_TRUE(spawner->listSections[0]->IsActiveInHierarchy());
             EXPECT_EQ(events.Count(Events::SectionCreated), 0);
         }},
        {"a level without a castle: the overview camera stays",
         [&] {
             // The camera is moved to an odd place first. Left where the good build put it, it
             // would look the same whether the build had moved it or not.
             spawner->levelsData[0].Castle = nullptr;
             overviewCamera->GetTransform().SetLocalPosition({9.0f, 9.0f, 9.0f});
         },
         "LevelSectionSpawner: level 0 has no Castle; it is not placed and the overview camera stays where "
         "it is",
         5,
         [&] {
             EXPECT_EQ(overviewCamera->GetTransform().GetLocalPosition(), (glm::vec3{9.0f, 9.0f, 9.0f}));
             EXPECT_EQ(events.Count(Events::SectionCreated), 1);
         }},
        {"no colour sets: the ground keeps its colour",
         [&] {
             // The first level is never tinted, so a later one is needed here. Record 2 has two
             // sections, and no earlier row has built in its environment.
             spawner->SectionColors.clear();
             MyGameManager::CurLevelNum = 2;
         },
         "LevelSectionSpawner: SectionColors is empty; the level keeps the colours it has", 2,
         [&] { EXPECT_EQ(PieceIn(*environments[2], "CastleInsel").Color1, SceneGround); }},
        {"no environments to draw from: the record's own is used",
         [&] {
             // Record 1 normally has no environment of its own, so it is given one to fall back
             // on. It is the random level, hence the four sections.
             spawner->AllEnviroments.clear();
             spawner->levelsData[1].Enviroment = environments[2]->GetTransform();
             MyGameManager::CurLevelNum = 1;
         },
         "LevelSectionSpawner: level 1: AllEnviroments is empty; the level is built in its own Enviroment", 4,
         [&] {
             EXPECT_TRUE(environments[2]->IsActiveSelf());
             for (const Ref<Entity>& section : spawner->listSections) {
                 EXPECT_EQ(section->GetParent(), environments[2]);
             }
         }},
        // Last: the pool is gone for good.
        {"no object pool: the castle closes an empty chain",
         [&] {
             // Configure() sets the spawner's fields but can't bring the pool back, so a row added
             // after this one would fail at its first build.
             world.Destroy(*world.Find("Pool"));
             StepFrames(1);
         },
         "LevelSectionSpawner: level 0: there is no object pool; no section is placed", 0,
         [&] { EXPECT_EQ(castles[0]->GetTransform().GetPosition().z, 20.0f); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Undoes the row before. Configure() doesn't touch the current level, which is why that is
        // reset separately.
        Configure();
        MyGameManager::CurLevelNum = 0;
        StartLevel();
        // The good build gives every row the same start; rows that expect five sections afterwards
        // rely on it.
        ASSERT_EQ(spawner->listSections.size(), 5u);
        // Cleared after the good build, so the counts below cover only the build with the fault.
        log.Clear();
        events.Clear();

        row.setUp();
        StartLevel();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.CountExactly(row.error), 1);
        EXPECT_EQ(spawner->listSections.size(), row.sections);
        row.check();
    }
}

// Taking sections back and switching environments off follow different rules: every placed section
// returns to the pool, but an environment goes dark only if it is in AllEnviroments or belongs to
// the current record.
TEST_F(LevelSectionSpawnerTest, ClearingReturnsTheSectionsAndSwitchesOffOnlyListedAndCurrentEnvironments) {
    // A fixed level in an environment that is not in the common list.
    Entity& harbour = world.CreateEntity("Harbour");
    harbour.SetActive(false);
    spawner->levelsData[0].Enviroment = harbour.GetTransform();
    StartLevel();
    ASSERT_EQ(spawner->listSections.size(), 5u);
    ASSERT_TRUE(harbour.IsActiveSelf());

    MyGameManager::CurLevelNum = 1;
    // The next build has a new current record, whose environment is drawn from the list, so
    // nothing refers to the harbour any more.
    StartLevel();
    EXPECT_EQ(harbour.GetChildCount(), 0u) << "its sections went back to the pool";
    EXPECT_TRUE(harbour.IsActiveSelf()) << "in neither list, it keeps its state";

    // Called directly, with no build after it, so what is left is the cleared state itself.
    spawner->DisableAll();
    EXPECT_TRUE(spawner->listSections.empty());
    EXPECT_EQ(pooled->GetChildCount(), pool->PooledObjects().size()) << "every copy is back under the pool";
    for (std::size_t i = 0; i < pooled->GetChildCount(); ++i) {
        EXPECT_FALSE(pooled->GetChild(i).IsActiveSelf());
    }
    for (const Entity* environment : environments) {
        EXPECT_FALSE(environment->IsActiveSelf()) << environment->GetName();
    }
}

// The boss flag works only on a random level, where a boss piece takes the castle's place at the
// end of the chain.
TEST_F(LevelSectionSpawnerTest, ABossLevelEndsInABossPieceUntilTheNextSectionStart) {
    Entity& boss = world.CreateEntity("BossKeep");
    boss.SetActive(false);
    Entity& otherBoss = world.CreateEntity("BossTower");
    spawner->AllBossSections = {boss, otherBoss};

    // A fixed level has its castle whatever the flag says.
    spawner->MarkBossLevel();
    MyGameManager::CurLevelNum = 0;
    StartLevel();
    EXPECT_EQ(spawner->CurrentLevelData.Castle.Get(), &castles[0]->GetTransform());
    EXPECT_FALSE(boss.IsActiveSelf());

    // The flag set before the fixed level is still on, since a build doesn't use it up; that is
    // why this random level gets the boss without being marked again.
    MyGameManager::CurLevelNum = 1;
    StartLevel();
    EXPECT_FALSE(castles[1]->IsActiveSelf());
    EXPECT_TRUE(boss.IsActiveSelf()) << "draw(2) only ever gives the first";
    EXPECT_EQ(spawner->CurrentLevelData.Castle.Get(), &boss.GetTransform());
    // The boss stands where the castle would: 48 + 20 = 68, with the camera at 68 - 14 = 54.
    EXPECT_EQ(boss.GetTransform().GetPosition().z, 68.0f);
    EXPECT_EQ(overviewCamera->GetTransform().GetLocalPosition().z, 54.0f);

    RaiseGameEvent(world.Events(), Events::BOSSFIGHT);
    EXPECT_TRUE(spawner->IsBossLevel()) << "only \"SectionStart\" ends it";
    RaiseGameEvent(world.Events(), Events::SectionStart);
    EXPECT_FALSE(spawner->IsBossLevel());

    // Not marked this time, so the castle returns. The boss was put only into the copy of the
    // record being played, and the record in levelsData still names castles[1].
    StartLevel();
    EXPECT_FALSE(boss.IsActiveSelf()) << "the last level's end piece is switched off";
    EXPECT_TRUE(castles[1]->IsActiveSelf());
    EXPECT_EQ(spawner->CurrentLevelData.Castle.Get(), &castles[1]->GetTransform());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A replay keeps the sections but not the boss flag, so the level has to be marked again before
// the second build.
TEST_F(LevelSectionSpawnerTest, ALostBossLevelIsPlayedAgainAtItsBossWithTheCastleAlongsideSwitchedOff) {
    Entity& boss = world.CreateEntity("BossKeep");
    boss.SetActive(false);
    spawner->AllBossSections = {boss};
    MyGameManager::CurLevelNum = 1;
    spawner->MarkBossLevel();
    StartLevel();
    ASSERT_TRUE(boss.IsActiveSelf());
    const std::size_t sections = spawner->listSections.size();
    // The level's start ends the flag, as it does in play. Without the second MarkBossLevel() the
    // replay would end in the castle.
    RaiseGameEvent(world.Events(), Events::SectionStart);

    // Lost: the next build replays the layout, marked a boss level again before it.
    spawner->playerWasDead = true;
    spawner->MarkBossLevel();
    StartLevel();
    EXPECT_TRUE(boss.IsActiveSelf());
    EXPECT_FALSE(castles[1]->IsActiveSelf());
    EXPECT_EQ(spawner->CurrentLevelData.Castle.Get(), &boss.GetTransform());
    EXPECT_EQ(spawner->listSections.size(), sections) << "the same layout";
    // Both get the same z although only the boss is switched on.
    EXPECT_EQ(castles[1]->GetTransform().GetPosition().z, boss.GetTransform().GetPosition().z)
        << "the castle it stands in for moves along, for the overview camera's look";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Loads a whole scene from the data folder beside this source file, in place of the fixture that
// sets everything up in code.
class LevelSceneFile : public testing::TestWorld {
protected:
    // Runs before the test body, so the component types are known by the time LoadScene() has to
    // create them.
    LevelSceneFile() {
        RegisterEngineTypes();
        RegisterFlowTypes();
    }

    ContentLibrary library{
        std::make_unique<DirectoryContent>(std::filesystem::path(__FILE__).parent_path() / "data")};
};

TEST_F(LevelSceneFile, ASpawnerSetInTheSceneBuildsTheFirstLevelWhenTheSceneStarts) {
    // Problems in the scene file are collected in a list, so a failure here prints them all and
    // stops the test before it uses a spawner that may not exist.
    const ProblemList problems = library.LoadScene("scenes/Levels.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    LevelSectionSpawner& loaded = *LevelSectionSpawner::Instance();
    // The file sets a spacing of 12, unlike the 16 the other tests build with, so the positions
    // below show that the setting is used.
    EXPECT_EQ(loaded.minSpaceIsland, 12.0f);
    EXPECT_EQ(loaded.poolSearchSetting, SearchPoolTag::Name);
    EXPECT_EQ(loaded.vistaCamBurg.Get(), world.Find("CastleCam"));
    ASSERT_EQ(loaded.SectionColors.size(), 1u);
    EXPECT_EQ(loaded.SectionColors[0].GroundColor, (Color{0.2f, 0.6f, 0.2f, 1.0f}));
    EXPECT_EQ(loaded.AllEnviroments.size(), 2u);
    EXPECT_EQ(loaded.AllBossSections.size(), 1u);
    ASSERT_EQ(loaded.levelsData.size(), 2u);
    EXPECT_EQ(loaded.levelsData[0].Castle.Get(), &world.Find("Castle")->GetTransform());
    EXPECT_EQ(loaded.levelsData[1].numOfSections, 2);
    EXPECT_TRUE(loaded.listSections.empty()) << "nothing is built before the level starts";

    // The level manager starts the level once every Start has run, the pool's filling included.
    StepFrames(2);
    EXPECT_EQ(events.Count(GameEvents::SectionCreated), 1);
    ASSERT_EQ(loaded.listSections.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.listSections[i]->GetName(), "Island(Clone)");
        EXPECT_EQ(loaded.listSections[i]->GetParent(), world.Find("Sky"));
        // The three islands stand at 0, 12 and 24.
        EXPECT_EQ(loaded.listSections[i]->GetTransform().GetLocalPosition().z, 12.0f * static_cast<float>(i));
    }
    // The castle stands at 24 + 20 = 44 and the camera at 44 - 14 = 30: these two distances don't
    // change with the spacing.
    EXPECT_EQ(world.Find("Castle")->GetTransform().GetPosition(), (glm::vec3{0.0f, 3.0f, 44.0f}));
    EXPECT_EQ(world.Find("CastleCam")->GetTransform().GetLocalPosition(), (glm::vec3{0.0f, 17.5f, 30.0f}));

    // Clearing is there for scene bindings too, by name.
    ASSERT_TRUE(InvokeOperation(loaded, "DisableAll"));
    EXPECT_TRUE(loaded.listSections.empty());
    EXPECT_FALSE(world.Find("Sky")->IsActiveSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
} // namespace sky::flow
