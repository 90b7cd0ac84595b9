// Loading scenes and templates from the files in data/: a thrower template cloned three times,
// each clone wired to itself, shared templates and assets, records and action lists.
#include <gtest/gtest.h>

#include "DataFolder.h"
#include "SceneTestTypes.h"
#include "platform/core/FieldValues.h"
#include "platform/scenefile/ContentLibrary.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using namespace scenetest;
using testing::TestWorld;

// Fixture for loads from real files. gtest builds it afresh for each test, so a template or asset
// cached by one test's library cannot reach another test. Most checks compare addresses rather
// than contents, because the question is which object a reference leads to.
class SceneLoading : public TestWorld {
protected:
    // The files name component and record types as text, so the types are registered before any
    // load. Sentinel::awakened is static and outlives a test, hence the reset to 0.
    SceneLoading() {
        RegisterSceneTestTypes();
        Sentinel::awakened = 0;
    }

    // A load that works gives an empty problem list; otherwise the list's text becomes the failure
    // message. ASSERT_TRUE needs a void function and leaves only this helper, not the test that
    // called it.
    void LoadArena() {
        const ProblemList problems = library.LoadScene("scenes/Arena.json", world);
        ASSERT_TRUE(problems.Empty()) << problems.Text();
    }

    // The name must belong to an entity that has a Thrower, as both lookups return pointers that
    // are dereferenced here.
    Thrower& ThrowerOf(const char* name) { return *world.Find(name)->GetComponent<Thrower>(); }

    // Being a member of the derived class, it is destroyed before the members of the TestWorld
    // base.
    ContentLibrary library{std::make_unique<DirectoryContent>(DataFolder())};
};

TEST_F(SceneLoading, ATemplateClonedThreeTimesGivesThreeThrowersEachWiredToItself) {
    LoadArena();
    // The tests look up six names without a slash: Player, Enemy1, Enemy2, Castle, Level and
    // Canvas.
    ASSERT_EQ(world.GetRootCount(), 6u);
    for (const char* name : {"Player", "Enemy1", "Enemy2"}) {
        SCOPED_TRACE(name);
        Entity& root = *world.Find(name);
        Entity& hand = *root.Find("Body/Hand");
        const Thrower& thrower = ThrowerOf(name);
        // The expected object is found by path from this clone's own root, so a reference still
        // leading into the template or into a sibling clone would fail.
        EXPECT_EQ(thrower.hand.Get(), &hand.GetTransform());
        EXPECT_EQ(thrower.grip.Get(), hand.GetComponent<Grip>());
        EXPECT_EQ(hand.GetComponent<Grip>()->owner.Get(), &thrower)
            << "a reference back up to the clone's root";
        // Stops the test on a wrong size, because the next four checks index the array.
        ASSERT_EQ(thrower.parts.size(), 4u);
        EXPECT_EQ(thrower.parts[0].Get(), root.Find("Body"));
        EXPECT_EQ(thrower.parts[1].Get(), &hand);
        // A null element keeps its slot, so the entry after it stays at index 3.
        EXPECT_EQ(thrower.parts[2].Get(), nullptr);
        EXPECT_EQ(thrower.parts[3].Get(), &root) << "the template's own root is the clone's root";
        // Settings from the template itself.
        EXPECT_FLOAT_EQ(thrower.speedMove, 12.5f);
        EXPECT_EQ(thrower.movingType, Travel::Run);
        // Layer n is bit n of the mask, so layers 8, 10 and 3 give 256 + 1024 + 8 = 1288.
        EXPECT_EQ(thrower.hitMask.bits, (1u << 8) | (1u << 10) | (1u << 3));
        EXPECT_EQ(hand.GetTransform().GetLocalPosition(), glm::vec3(0.4f, 1.2f, 0.1f));
        // The angle may differ by 1e-4, while the position above must match exactly.
        EXPECT_NEAR(hand.GetTransform().GetLocalEulerAngles().y, 90.0f, 1e-4f);
        EXPECT_FALSE(root.Find("Dots")->IsActiveSelf());
        EXPECT_EQ(root.GetLayer(), 0);
    }
    // Overrides: names, tags, poses and fields per instance; scene references stay in the scene.
    EXPECT_EQ(world.Find("Player")->GetTag(), "Player");
    EXPECT_EQ(world.Find("Enemy1")->GetTag(), "Enemy");
    // Same field, different target per instance: one override names a root of the scene, the next
    // a child of that root.
    EXPECT_EQ(ThrowerOf("Player").target.Get(), world.Find("Castle"));
    EXPECT_EQ(ThrowerOf("Enemy1").target.Get(), world.Find("Castle/Gate"));
    EXPECT_EQ(ThrowerOf("Player").label, "you");
    EXPECT_FALSE(ThrowerOf("Player").isAIController);
    EXPECT_TRUE(ThrowerOf("Enemy2").isAIController);
    // Only one clone's hand differs, which shows that an override changes its own instance and not
    // the template behind the others.
    EXPECT_FLOAT_EQ(world.Find("Player/Body/Hand")->GetComponent<Grip>()->strength, 5.0f);
    EXPECT_FLOAT_EQ(world.Find("Enemy1/Body/Hand")->GetComponent<Grip>()->strength, 3.0f);
    EXPECT_EQ(world.Find("Enemy1")->GetTransform().GetPosition(), glm::vec3(-4.0f, 1.0f, 0.0f));
    EXPECT_FALSE(world.Find("Enemy2")->IsActiveSelf());
    // Two of the three clones are active: their Sentinels woke; the inactive one sleeps.
    EXPECT_EQ(Sentinel::awakened, 2);
}

TEST_F(SceneLoading, TemplatesAndAssetsAreLoadedOnceAndSharedByEveryoneWhoNamesThem) {
    LoadArena();
    // The "./" in the path must be folded away before the lookup. If it were not, this would load
    // a second copy and the address checks below would fail.
    const TemplateLoad weapon = library.LoadTemplate("templates/./Weapon.json");
    ASSERT_TRUE(weapon.problems.Empty()) << weapon.problems.Text();
    const Thrower& player = ThrowerOf("Player");
    const Thrower& enemy = ThrowerOf("Enemy2");
    EXPECT_EQ(player.weaponTemplate.Get(), weapon.root.Get());
    EXPECT_EQ(enemy.weaponTemplate.Get(), weapon.root.Get());
    EXPECT_EQ(weapon.root->GetWorld(), nullptr) << "a template stays out of the scene";
    EXPECT_EQ(weapon.root->GetLayer(), 9);

    ASSERT_NE(player.palette, nullptr);
    // Compares the two pointers, not the colours: equal contents in two separate palettes would
    // not pass.
    EXPECT_EQ(player.palette, enemy.palette);
    EXPECT_EQ(player.palette->tint, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(player.palette->labels, (std::vector<std::string>{"hot", "bright"}));
    ASSERT_NE(player.palette->ramp, nullptr);
    EXPECT_EQ(player.palette->ramp->keys, (std::vector<float>{0.0f, 0.25f, 1.0f}));
    EXPECT_EQ(player.palette->preview.Get(), weapon.root.Get()) << "an asset may name a template";
    ASSERT_NE(library.AssetFileOf(player.palette.get()), nullptr);
    EXPECT_EQ(*library.AssetFileOf(player.palette.get()), "assets/Red.json");

    // A second scene reuses what is loaded rather than reading it again.
    World second;
    // Same library, different world. The entities are new, but the palette and the weapon template
    // must be the very objects the first scene uses.
    ASSERT_TRUE(library.LoadScene("scenes/Arena.json", second).Empty());
    const Thrower& again = *second.Find("Player")->GetComponent<Thrower>();
    EXPECT_EQ(again.palette, player.palette);
    EXPECT_EQ(again.weaponTemplate.Get(), weapon.root.Get());
}

TEST_F(SceneLoading, RecordsArraysDefaultsAndTheEnabledFlagComeThroughAsWritten) {
    LoadArena();
    const Spawner& spawner = *world.Find("Level")->GetComponent<Spawner>();
    EXPECT_FLOAT_EQ(spawner.minSpaceIsland, 18.0f);
    ASSERT_EQ(spawner.levelsData.size(), 2u);
    const Level& first = spawner.levelsData[0];
    EXPECT_EQ(first.rootSection.Get(), &world.Find("Castle")->GetTransform());
    EXPECT_EQ(first.GroundColor, (Color{0.2f, 0.6f, 0.2f, 1.0f}));
    EXPECT_EQ(first.PointsToSolve, 12);
    ASSERT_EQ(first.sectionEnviroments.size(), 2u);
    // One field type takes both kinds of reference: element 0 holds a template's root, element 1
    // an entity of the scene.
    EXPECT_EQ(first.sectionEnviroments[0].sectionTemplate.Get(),
              library.FindTemplate("templates/Weapon.json"));
    EXPECT_EQ(first.sectionEnviroments[1].sectionTemplate.Get(), world.Find("Castle/Gate"));
    // The empty inner array must survive as an element of its own, so that {3} stays at index 2.
    EXPECT_EQ(first.waves, (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
    // A record given as {} keeps every code default except what it sets.
    EXPECT_TRUE(spawner.levelsData[1].randomCreation);
    // The first level reads 12 from the file; this one shows the default, 10.
    EXPECT_EQ(spawner.levelsData[1].PointsToSolve, 10);

    const Entity& canvas = *world.Find("Canvas");
    const Gauge& gauge = *canvas.GetComponent<Gauge>();
    EXPECT_FALSE(gauge.IsEnabled());
    EXPECT_EQ(gauge.rect, glm::vec4(0.0f, 0.5f, 1.0f, 0.5f));
    EXPECT_EQ(gauge.size, glm::vec2(1.0f, 1.0f)) << "not in the file: the code default";
    EXPECT_EQ(gauge.anything.Get(), &world.Find("Player/Body")->GetTransform());

    const Entity& castle = *world.Find("Castle");
    EXPECT_EQ(castle.GetTag(), "INCASTLE");
    EXPECT_EQ(castle.GetLayer(), 8);
    EXPECT_EQ(castle.GetTransform().GetLocalScale(), glm::vec3(2.0f));
}

TEST_F(SceneLoading, AnActionListBoundInTheFileReachesTheRightCloneWithItsArgument) {
    LoadArena();
    Clicker& clicker = *world.Find("Canvas")->GetComponent<Clicker>();
    clicker.Click();
    // Both enemies come from one template, so a count on Enemy2 would mean that the action was
    // bound to the wrong clone.
    EXPECT_EQ(ThrowerOf("Enemy1").throws, 1);
    EXPECT_EQ(ThrowerOf("Enemy2").throws, 0);
    // The 5 is the argument written in the file and handed to the operation.
    EXPECT_EQ(clicker.added, 5);
    // The label was "you" after loading, so "ready" can only come from the click.
    EXPECT_EQ(ThrowerOf("Player").label, "ready");
    EXPECT_FALSE(world.Find("Castle/Gate")->IsActiveSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SceneLoading, ALoadedEntityClonedAtRunTimeRemapsItsInsideAndKeepsItsOutsideReferences) {
    LoadArena();
    Entity& copy = world.Instantiate(*world.Find("Enemy1"));
    const Thrower& thrower = *copy.GetComponent<Thrower>();
    EXPECT_EQ(copy.GetName(), "Enemy1(Clone)");
    EXPECT_EQ(thrower.hand.Get(), &copy.Find("Body/Hand")->GetTransform());
    EXPECT_EQ(copy.Find("Body/Hand")->GetComponent<Grip>()->owner.Get(), &thrower);
    // The gate lies outside the copied subtree, so the copy shares the original's target instead
    // of getting a new one.
    EXPECT_EQ(thrower.target.Get(), world.Find("Castle/Gate"));

    // The loaded template itself is what the game instantiates, as often as it likes.
    const TemplateLoad prefab = library.LoadTemplate("templates/Thrower.json");
    ASSERT_TRUE(prefab.problems.Empty()) << prefab.problems.Text();
    // Instantiating leaves the template as it was: the fresh grip is the copy's own, and the
    // template's grip is still its own.
    Entity& fresh = world.Instantiate(*prefab.root);
    EXPECT_EQ(fresh.GetName(), "Thrower(Clone)");
    EXPECT_EQ(fresh.GetComponent<Thrower>()->grip.Get(), fresh.Find("Body/Hand")->GetComponent<Grip>());
    EXPECT_EQ(prefab.root->GetComponent<Thrower>()->grip.Get(),
              prefab.root->Find("Body/Hand")->GetComponent<Grip>())
        << "the template keeps pointing into itself";
}

TEST_F(SceneLoading, ProvenanceIsRecordedForWritingBack) {
    LoadArena();
    ASSERT_NE(library.InstanceFileOf(*world.Find("Enemy2")), nullptr);
    EXPECT_EQ(*library.InstanceFileOf(*world.Find("Enemy2")), "templates/Thrower.json");
    // The castle is written out in the scene itself, so there is no file to name and the answer is
    // null.
    EXPECT_EQ(library.InstanceFileOf(*world.Find("Castle")), nullptr);
    EXPECT_EQ(library.InstanceFileOf(*world.Find("Enemy2/Body")), nullptr) << "only the instance's root";
    // The scene load has already brought this template in, so it can be found without loading it
    // here.
    const Entity* prefab = library.FindTemplate("templates/Thrower.json");
    ASSERT_NE(prefab, nullptr);
    ASSERT_NE(library.TemplateFileOf(*prefab), nullptr);
    EXPECT_EQ(*library.TemplateFileOf(*prefab), "templates/Thrower.json");
}

TEST_F(SceneLoading, ComponentsReachTheLibraryThroughTheirWorld) {
    // This library is built inside the world from the given content and is separate from the
    // fixture's member, which this test leaves alone.
    ContentLibrary& added = world.AddSystem<ContentLibrary>(std::make_unique<DirectoryContent>(DataFolder()));
    EXPECT_EQ(world.GetSystem<ContentLibrary>(), &added);
    ASSERT_TRUE(added.LoadScene("scenes/Arena.json", world).Empty());
    // Goes through the world as a component would, and must return the template the scene load
    // already used.
    const TemplateLoad weapon = world.GetSystem<ContentLibrary>()->LoadTemplate("templates/Weapon.json");
    EXPECT_EQ(ThrowerOf("Player").weaponTemplate.Get(), weapon.root.Get());
    // A frame with the library among the systems runs as any other.
    world.Step();
}

} // namespace
} // namespace sky::platform
