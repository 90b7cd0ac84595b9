// The object pool: filling before the first request, free copies, expansion in configuration
// order, name matching through the "(Clone)" suffix, returns, DisableAll and destroying
// returns; and a pool configured in a scene file with its template named by file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "flow/FlowTypes.h"
#include "flow/ObjectPooler.h"
#include "flow/SearchPoolTag.h"
#include "flow/SetColor.h"
#include "platform/core/Action.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/EngineTypes.h"
#include "support/TestWorld.h"

namespace sky::flow {
namespace {

using platform::Color;
using platform::Entity;
using platform::Ref;
using testing::TestWorld;

// Shared setup for the pool tests. The three Section templates give tag lookups several entries to
// choose between, while Bomb is the odd one out. Members are initialised in declaration order and
// the constructor body runs after them, so pool and pooled already exist when the parent is
// assigned.
class ObjectPoolTest : public TestWorld {
protected:
    // The tags are set on the templates before any fill, because copies take their tag from the
    // template they were made from and tag lookups depend on it.
    ObjectPoolTest() {
        island->SetTag("Section");
        bridge->SetTag("Section");
        tower->SetTag("Section");
        bomb->SetTag("Bomb");
        pool.parentPooledObj = pooled.GetTransform();
    }

    // The item refers to the template without owning it; the fixture's unique_ptr members keep the
    // templates alive for the whole test. With expand left at false, a request that finds no free
    // copy yields null.
    static ObjectPoolItem Item(const std::unique_ptr<Entity>& original, int amount, bool expand = false) {
        ObjectPoolItem item;
        item.objectToPool = original.get();
        item.amountToPool = amount;
        item.shouldExpand = expand;
        return item;
    }

    // Wakes the pool with this configuration; its Start (the fill) runs in the next frame.
    ObjectPooler& Configure(std::vector<ObjectPoolItem> items) {
        // The items must be in place before the entity is switched on: waking the pool makes it
        // the shared instance and queues its Start, and a component that wakes earlier may request
        // a copy before that Start.
        pool.itemsToPool = std::move(items);
        poolEntity.SetActive(true);
        return pool;
    }

    // Hands the same entity back so that the call can sit inside a member initialiser and bind to
    // a reference.
    static Entity& Inactive(Entity& entity) {
        entity.SetActive(false);
        return entity;
    }

    // What a requester does with what it gets: switches it on where the level wants it. Ends
    // the test (GoogleTest reports the exception) when the pool handed out nothing.
    static Entity& Place(Entity* copy) {
        // Throws because GoogleTest's fatal ASSERT macros return without a value and so cannot be
        // used in a function that returns a reference.
        if (copy == nullptr) {
            throw std::runtime_error("the pool handed out nothing");
        }
        // Being active in the scene is what marks a copy as in use. Without this call the next
        // request would be given the same copy again.
        copy->SetActive(true);
        return *copy;
    }

    std::unique_ptr<Entity> island = Entity::CreateTemplate("Island");
    std::unique_ptr<Entity> bridge = Entity::CreateTemplate("Bridge");
    std::unique_ptr<Entity> tower = Entity::CreateTemplate("Tower");
    std::unique_ptr<Entity> bomb = Entity::CreateTemplate("Bomb");
    // Switched off until configured, so that the pool wakes (and queues its Start) then.
    Entity& poolEntity = Inactive(world.CreateEntity("Pool"));
    // A child of the pool entity, so a placed copy under it is active in the scene only while the
    // pool entity is active too, which Configure sees to.
    Entity& pooled = poolEntity.CreateChild("Pooled");
    // Added while the entity is inactive, so the component does not wake here and the test can
    // still change its settings.
    ObjectPooler& pool = poolEntity.AddComponent<ObjectPooler>();
};

TEST_F(ObjectPoolTest, StartMakesEveryPlannedCopyInactiveUnderTheParentInConfigurationOrder) {
    Configure({Item(island, 2), Item(bomb, 3)});
    EXPECT_EQ(ObjectPooler::SharedInstance(), &pool);
    EXPECT_TRUE(pool.PooledObjects().empty()) << "the fill is Start's (or the first request's)";
    world.Step();

    ASSERT_EQ(pool.PooledObjects().size(), 5u);
    // Entries are filled one after the other: two Island copies take slots 0 and 1, three Bomb
    // copies take slots 2 to 4. The tag check below splits at the same index.
    const char* names[] = {"Island(Clone)", "Island(Clone)", "Bomb(Clone)", "Bomb(Clone)", "Bomb(Clone)"};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Entity* copy = pool.PooledObjects()[i].Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(), names[i]);
        EXPECT_EQ(copy->GetTag(), i < 2 ? "Section" : "Bomb");
        EXPECT_FALSE(copy->IsActiveSelf());
        EXPECT_EQ(copy->GetParent(), &pooled);
    }
    EXPECT_EQ(pooled.GetChildCount(), 5u);
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0);
}

TEST_F(ObjectPoolTest, ACopyActiveItselfUnderAnInactiveParentIsFreeAndOneActiveInTheSceneIsNot) {
    Configure({Item(island, 2)});
    Entity& holder = world.CreateEntity("Holder");
    holder.SetActive(false);

    // No frame has run yet, so this request itself fills the pool with both copies before it picks
    // one.
    Entity& first = Place(pool.GetPooledObjectByTag("Section"));
    Entity& second = Place(pool.GetPooledObjectByTag("Section"));
    EXPECT_NE(&first, &second);
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), nullptr) << "both are in use and nothing expands";

    // The copy keeps its own active flag but is no longer active in the hierarchy, because the
    // holder is off. Lookups by tag and by name both go by the hierarchy state, so the copy is
    // free again.
    first.GetTransform().SetParent(&holder.GetTransform());
    ASSERT_TRUE(first.IsActiveSelf());
    ASSERT_FALSE(first.IsActiveInHierarchy());
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), &first);
    EXPECT_EQ(pool.GetPooledObjectByName("Island"), &first);

    // A copy whose destroy is due at the end of the frame counts as gone already.
    world.Destroy(first);
    // The second copy is still in use and the entry does not expand, so nothing is left to hand
    // out.
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), nullptr);
    // This frame carries out the destroy and also runs the pool's own Start, which adds nothing
    // because the first request already filled the list.
    world.Step();
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), nullptr);
    EXPECT_EQ(pool.PooledObjects().size(), 2u) << "copies destroyed by others stay as empty slots";
}

TEST_F(ObjectPoolTest, ExpansionCopiesTheFirstExpandableEntryWithTheTagInConfigurationOrder) {
    // Three templates share the tag; the first never expands, the next two do.
    Configure({Item(island, 1), Item(bridge, 0, true), Item(tower, 0, true), Item(bomb, 1)});
    Entity& taken = Place(pool.GetPooledObjectByTag("Section"));
    EXPECT_EQ(taken.GetName(), "Island(Clone)");

    // The only Island copy is in use and the Bomb copy has another tag, so nothing free matches
    // and the pool has to grow.
    Entity* grown = pool.GetPooledObjectByTag("Section");
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->GetName(), "Bridge(Clone)") << "Island does not expand; Bridge is the first that does";
    EXPECT_FALSE(grown->IsActiveSelf());
    EXPECT_EQ(grown->GetParent(), &pooled);
    // The planned amounts 1 + 0 + 0 + 1 give two copies, and the grown Bridge copy is the third.
    ASSERT_EQ(pool.PooledObjects().size(), 3u);
    EXPECT_EQ(pool.PooledObjects().back().Get(), grown) << "appended after the planned copies";

    // Left free, the grown copy is found like any other; taken, the pool grows again.
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), grown);
    // Taking the grown copy leaves no free Section copy, so the next request makes a second Bridge
    // copy and the list reaches four. Tower is never reached, since Bridge comes before it.
    Place(grown);
    EXPECT_EQ(pool.GetPooledObjectByTag("Section")->GetName(), "Bridge(Clone)");
    EXPECT_EQ(pool.PooledObjects().size(), 4u);

    Place(pool.GetPooledObjectByTag("Bomb"));
    EXPECT_EQ(pool.GetPooledObjectByTag("Bomb"), nullptr) << "its only entry does not expand";
    // No entry carries this tag, so there is no template to copy and the list keeps its size.
    EXPECT_EQ(pool.GetPooledObjectByTag("Enemy"), nullptr);
    EXPECT_EQ(pool.PooledObjects().size(), 4u);
}

TEST_F(ObjectPoolTest, ATemplatesNameFindsItsCopiesAndACopysFullNameFindsNothing) {
    Configure({Item(island, 1, true), Item(bridge, 1)});
    Entity* copy = pool.GetPooledObjectByName("Island");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Island(Clone)");
    EXPECT_EQ(pool.GetPooledObjectByName("Bridge")->GetName(), "Bridge(Clone)");
    // The suffix is removed from the candidate only: the copy's name becomes "Island", which
    // differs from the wanted "Island(Clone)". The template's name "Island" differs as well, so
    // this expandable entry does not grow either.
    EXPECT_EQ(pool.GetPooledObjectByName("Island(Clone)"), nullptr);
    EXPECT_EQ(pool.GetPooledObjectByName("island"), nullptr) << "names compare exactly";
    EXPECT_EQ(pool.PooledObjects().size(), 2u) << "a name that matches nothing makes nothing";

    // The second pass matches the template's own name.
    Place(copy);
    // With the only Island copy in use, the search moves on to the configured entries, where
    // "Island" equals the template's name and the entry may expand.
    Entity* grown = pool.GetPooledObjectByName("Island");
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, copy);
    EXPECT_EQ(grown->GetName(), "Island(Clone)");

    // A requester's setting picks the lookup.
    EXPECT_EQ(pool.GetPooledObject(SearchPoolTag::Name, "Bridge")->GetName(), "Bridge(Clone)");
    // The list now holds the placed Island copy, the free Bridge copy and the grown Island copy.
    // Slot 0 is in use, so slot 1 is the first free one with the tag.
    EXPECT_EQ(pool.GetPooledObject(SearchPoolTag::Tag, "Section"), pool.PooledObjects()[1].Get())
        << "by tag, the free Bridge copy comes before the grown Island copy in creation order";
}

TEST(StringsMatch, AbsentNamesAndTheCloneSuffixFollowTheNameRule) {
    using Name = std::optional<std::string_view>;
    struct Row {
        Name candidate;
        Name wanted;
        bool match;
        const char* why;
    };
    // Each row is judged by removing every "(Clone)" from the candidate and comparing the rest
    // exactly with the untouched wanted name. "Is(Clone)land(Clone)" becomes "Island" and matches;
    // "Island2(Clone)" becomes "Island2" and does not. An absent name equals only another absent
    // one, which is not the same as an empty name.
    const Row rows[] = {
        {std::nullopt, std::nullopt, true, "both absent"},
        {std::nullopt, "Island", false, "only the candidate absent"},
        {"Island", std::nullopt, false, "only the wanted name absent"},
        {"Island", "Island", true, "the same name"},
        {"Island(Clone)", "Island", true, "a copy"},
        {"Island(Clone)(Clone)", "Island", true, "a copy of a copy"},
        {"Is(Clone)land(Clone)", "Island", true, "removed wherever it stands"},
        {"(Clone)", "", true, "nothing but the suffix"},
        {"Island(Clone)", "Island(Clone)", false, "the wanted name is used unchanged"},
        {"Island", "Island(Clone)", false, "the wanted name is used unchanged"},
        {"Island(clone)", "Island", false, "the suffix is exact"},
        {"Island(Clone", "Island", false, "half a suffix stays"},
        {"Island2(Clone)", "Island", false, "a longer name"},
        {"Isle(Clone)", "Island", false, "a shorter name"},
        {"island(Clone)", "Island", false, "ordinal: case counts"},
    };
    for (const Row& row : rows) {
        // Adds the row's reason to a failure message, since all rows share one expectation.
        SCOPED_TRACE(row.why);
        EXPECT_EQ(ObjectPooler::StringsMatch(row.candidate, row.wanted), row.match)
            << (row.candidate ? std::string(*row.candidate) : "(absent)") << " vs "
            << (row.wanted ? std::string(*row.wanted) : "(absent)");
    }
}

TEST_F(ObjectPoolTest, ReturnToPoolReparentsKeepingTheWorldPoseAndDeactivates) {
    // Moves the pool's parent off the origin, so that a return which kept the local position
    // instead of the world position would end up somewhere else and fail.
    pooled.GetTransform().SetLocalPosition({5.0f, 0.0f, 0.0f});
    Configure({Item(island, 1)});
    Entity& level = world.CreateEntity("Environment");
    level.GetTransform().SetPositionAndRotation({0.0f, -2.0f, 40.0f},
                                                glm::angleAxis(glm::radians(90.0f), platform::VectorUp));
    Entity& section = Place(pool.GetPooledObjectByTag("Section"));
    section.GetTransform().SetParent(&level.GetTransform(), true);
    // Set after the reparenting because it is relative to the level. With up along +Y, the quarter
    // turn carries (0, 0, 16) to (16, 0, 0), so the section stands at about (16, -2, 40) in the
    // world.
    section.GetTransform().SetLocalPosition({0.0f, 0.0f, 16.0f});
    const glm::vec3 placed = section.GetTransform().GetPosition();
    const glm::quat turned = section.GetTransform().GetRotation();

    pool.ReturnToPool(section);
    EXPECT_EQ(section.GetParent(), &pooled);
    EXPECT_FALSE(section.IsActiveSelf());
    const glm::vec3 kept = section.GetTransform().GetPosition();
    // The local position is recomputed for the new parent, so the result is compared within a
    // small tolerance and not exactly.
    EXPECT_NEAR(glm::distance(kept, placed), 0.0f, 1e-4f) << kept.x << ", " << kept.y << ", " << kept.z;
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(section.GetTransform().GetRotation(), turned)), 1.0f, 1e-5f);
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), &section) << "free again";
}

TEST_F(ObjectPoolTest, DisableAllFreesEveryCopyWhereverItIsAndSkipsDestroyedOnes) {
    Configure({Item(island, 3)});
    Entity& level = world.CreateEntity("Environment");
    Entity& a = Place(pool.GetPooledObjectByTag("Section"));
    Entity& b = Place(pool.GetPooledObjectByTag("Section"));
    Entity& c = Place(pool.GetPooledObjectByTag("Section"));
    // Moves one copy out from under the pool's parent, so that a DisableAll which only walked that
    // parent's children would miss it.
    b.GetTransform().SetParent(&level.GetTransform());
    // The reference c is not usable once the entity is gone; the Ref tests false from then on and
    // can still be asked.
    const Ref<Entity> gone = c;
    world.Destroy(c);
    world.Step();
    ASSERT_FALSE(gone);

    pool.DisableAll();
    EXPECT_FALSE(a.IsActiveSelf());
    EXPECT_FALSE(b.IsActiveSelf());
    EXPECT_EQ(a.GetParent(), &pooled);
    EXPECT_EQ(b.GetParent(), &level) << "DisableAll leaves parents as they are";
    // Both copies are free again, and the lookup takes them in list order: a was made before b.
    // The destroyed third copy keeps its slot but is never handed out.
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), &a);
    Place(&a);
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), &b);
    Place(&b);
    EXPECT_EQ(pool.GetPooledObjectByTag("Section"), nullptr);
}

TEST_F(ObjectPoolTest, DestroyOnReturnDropsTheEntitySoLaterLookupsNeverReturnIt) {
    pool.DestroyOnReturn = true;
    Configure({Item(bomb, 2)});
    Entity& first = Place(pool.GetPooledObjectByTag("Bomb"));
    // Watches the entity across the end of the frame, when the plain reference stops being valid.
    const Ref<Entity> returned = first;
    pool.ReturnToPool(first);
    ASSERT_EQ(pool.PooledObjects().size(), 1u);
    EXPECT_NE(pool.PooledObjects()[0].Get(), &first);

    // Gone from the list at once, though the entity itself lasts until the end of the frame.
    Entity* other = pool.GetPooledObjectByTag("Bomb");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, &first);
    Place(other);
    // One copy is in use, the other has left the list, and the entry does not expand.
    EXPECT_EQ(pool.GetPooledObjectByTag("Bomb"), nullptr);
    world.Step();
    EXPECT_FALSE(returned);
    pool.DisableAll();
    // DisableAll only switched the remaining copy off, so it is free again. DestroyOnReturn acts
    // on ReturnToPool, not on DisableAll.
    EXPECT_EQ(pool.GetPooledObjectByTag("Bomb"), other);
    EXPECT_EQ(pool.PooledObjects().size(), 1u);
}

// A placed copy that hands itself back to the pool the moment it is switched off.
class ReturnsWhenSwitchedOff final : public platform::Component {
public:
    void OnDisable() override {
        if (handBack) {
            ObjectPooler::SharedInstance()->ReturnToPool(GetEntity());
        }
    }
    // Off by default, so copies made from the template do nothing when switched off; the test
    // turns it on for each copy after placing it.
    bool handBack = false;
};

// Each return removes an entry from the list while DisableAll is still working through it. A plain
// index walk over three copies would drop slot 0, see the rest shift down, go on to slot 1 and so
// skip the second copy.
TEST_F(ObjectPoolTest, CopiesThatDestroyThemselvesOnReturnDuringDisableAllAreAllReached) {
    // Added to the template before the pool fills, so that every copy carries the component.
    bomb->AddComponent<ReturnsWhenSwitchedOff>();
    pool.DestroyOnReturn = true;
    Configure({Item(bomb, 3)});
    std::vector<Ref<Entity>> placed;
    for (int i = 0; i < 3; ++i) {
        Entity& copy = Place(pool.GetPooledObjectByTag("Bomb"));
        copy.GetComponent<ReturnsWhenSwitchedOff>()->handBack = true;
        placed.emplace_back(copy);
    }

    pool.DisableAll();
    for (const Ref<Entity>& copy : placed) {
        // Destroying takes effect at the end of the frame, so the copies still exist here and
        // their active flag can be read. After the Step below they are gone.
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->IsActiveSelf()) << copy->GetName();
    }
    EXPECT_TRUE(pool.PooledObjects().empty()) << "each dropped itself from the list as it went";
    world.Step();
    for (const Ref<Entity>& copy : placed) {
        EXPECT_FALSE(copy);
    }
}

// Asks the pool for a section in its own Start, which may run before the pool's.
class EarlyRequester final : public platform::Component {
public:
    void Start() override {
        if (ObjectPooler* shared = ObjectPooler::SharedInstance()) {
            received = shared->GetPooledObjectByTag("Section");
            // Recorded right after the request, so it shows how much the request itself made,
            // before the pool's own Start could add to it.
            poolSizeThen = shared->PooledObjects().size();
        }
    }
    Ref<Entity> received;
    std::size_t poolSizeThen = 0;
};

TEST_F(ObjectPoolTest, ARequestBeforeThePoolsStartStillFindsFilledCopies) {
    // Created first, so its Start comes first in the frame.
    auto& requester = world.CreateEntity("Spawner").AddComponent<EarlyRequester>();
    // Waking the pool here makes it the shared instance before the frame begins, so the requester
    // finds it even though the pool's Start is still to come.
    Configure({Item(island, 2), Item(bomb, 1)});
    world.Step();

    ASSERT_TRUE(requester.received);
    EXPECT_EQ(requester.received->GetName(), "Island(Clone)");
    EXPECT_EQ(requester.poolSizeThen, 3u) << "the whole pool was made for the first request";
    EXPECT_EQ(pool.PooledObjects().size(), 3u) << "the pool's own Start does not fill it again";
    EXPECT_EQ(pool.PooledObjects()[0].Get(), requester.received.Get());
}

TEST_F(ObjectPoolTest, TheSharedInstanceIsTheLastPoolCreatedAndClearsWhenThatOneGoes) {
    Configure({});
    auto& later = world.CreateEntity("Pool2").AddComponent<ObjectPooler>();
    EXPECT_EQ(ObjectPooler::SharedInstance(), &later);
    // The shared instance is cleared when the entity is really destroyed, so a frame has to run
    // before the check.
    world.Destroy(later.GetEntity());
    world.Step();
    EXPECT_EQ(ObjectPooler::SharedInstance(), nullptr) << "the earlier pool does not take over";
}

TEST_F(ObjectPoolTest, AnEntryWithoutATemplateOrWithANegativeAmountIsReportedAndTheRestStillFill) {
    ObjectPoolItem missing;
    missing.amountToPool = 4;
    missing.shouldExpand = true;
    // The three entries cover a missing template at index 0, a negative amount at index 1 and a
    // valid one last. Only the last adds a copy, and the messages name the faulty entries by
    // index.
    Configure({missing, Item(island, -1), Item(bomb, 1)});
    world.Step();
    EXPECT_EQ(
        log.CountExactly("POOL: [Pool] itemsToPool[0] has no objectToPool; nothing is made or found for it"),
        1);
    EXPECT_EQ(log.CountExactly("POOL: [Pool] itemsToPool[1] asks for -1 copies of [Island]; none made"), 1);
    ASSERT_EQ(pool.PooledObjects().size(), 1u);
    EXPECT_EQ(pool.PooledObjects()[0]->GetName(), "Bomb(Clone)");
    // The entry without a template may expand, but an absent template name does not match an empty
    // one, so nothing is made for it.
    EXPECT_EQ(pool.GetPooledObjectByName(""), nullptr);
}

// A spawner-like requester carrying its lookup as a setting, as scene files write it.
class SectionRequester final : public platform::Component {
public:
    // The default differs from the value in the scene file, so reading Name later proves that the
    // setting was loaded.
    SearchPoolTag poolSearchSetting = SearchPoolTag::Tag;
    std::string key;
    // Gives the fields the names under which scene files set them.
    static void Describe(platform::TypeInfo<SectionRequester>& t) {
        t.Field("poolSearchSetting", &SectionRequester::poolSearchSetting);
        t.Field("key", &SectionRequester::key);
    }
};

class PoolSceneFile : public TestWorld {
protected:
    // The types must be registered before a scene is loaded, since the scene refers to components
    // by their registered names. The local requester type is registered here as well.
    PoolSceneFile() {
        platform::RegisterEngineTypes();
        RegisterFlowTypes();
        platform::TypeRegistry::Global().Register<SectionRequester>();
    }

    // Content is looked up in the data folder beside this source file, so the paths do not depend
    // on the directory the tests are started from.
    platform::ContentLibrary library{
        std::make_unique<platform::DirectoryContent>(std::filesystem::path(__FILE__).parent_path() / "data")};
};

TEST_F(PoolSceneFile, APoolAndAColourPieceLoadByTheirRegistryNamesWithTheTemplateNamedByFile) {
    const platform::ProblemList problems = library.LoadScene("scenes/Pool.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Text();
    // Asking the library for the same path gives the very template the pool's item refers to, so
    // the check below can compare pointers.
    const Entity* islandTemplate = library.FindTemplate("templates/Island.json");
    ASSERT_NE(islandTemplate, nullptr);

    ObjectPooler& loaded = *world.Find("Pool")->GetComponent<ObjectPooler>();
    EXPECT_EQ(ObjectPooler::SharedInstance(), &loaded);
    EXPECT_EQ(loaded.parentPooledObj.Get(), &world.Find("Pool/Pooled")->GetTransform());
    EXPECT_TRUE(loaded.DestroyOnReturn);
    ASSERT_EQ(loaded.itemsToPool.size(), 1u);
    EXPECT_EQ(loaded.itemsToPool[0].objectToPool.Get(), islandTemplate);
    EXPECT_EQ(loaded.itemsToPool[0].amountToPool, 3);
    EXPECT_TRUE(loaded.itemsToPool[0].shouldExpand);

    const SectionRequester& requester = *world.Find("Spawner")->GetComponent<SectionRequester>();
    EXPECT_EQ(requester.poolSearchSetting, SearchPoolTag::Name);
    // The test has run no frame, so this request fills the pool. The three planned copies are
    // enough and the expandable entry does not grow.
    Entity* copy = loaded.GetPooledObject(requester.poolSearchSetting, requester.key);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Island(Clone)");
    EXPECT_EQ(copy->GetTag(), "Section");
    EXPECT_EQ(copy->GetParent(), world.Find("Pool/Pooled"));
    EXPECT_EQ(loaded.PooledObjects().size(), 3u);

    // The copy's colour piece came with the template's settings and tints its own renderer.
    copy->SetActive(true);
    const auto& ground = *copy->GetComponent<platform::MeshRenderer>();
    EXPECT_EQ(copy->GetComponent<SetColor>()->Color1, (Color{0.2f, 0.6f, 0.2f, 1.0f}));
    EXPECT_EQ(ground.GetDrawColor(0), (Color{0.2f, 0.6f, 0.2f, 1.0f}));

    SetColor& water = *world.Find("Water")->GetComponent<SetColor>();
    EXPECT_FALSE(water.SetRandomOnStart);
    EXPECT_EQ(water.propertyIDName, "_Tint");
    EXPECT_EQ(water.Color1, (Color{0.2f, 0.4f, 0.8f, 1.0f}));
    EXPECT_EQ(water.Color2, (Color{0.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(water.flashColor, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    const auto& waterRenderer = *water.GetComponent<platform::MeshRenderer>();
    ASSERT_EQ(waterRenderer.GetMaterialCount(), 1);
    // The component and the renderer refer to the same material object, so a colour set through
    // one is seen through the other.
    EXPECT_EQ(water.MatNameChange, waterRenderer.sharedMaterials[0]) << "one shared asset";

    // The operations are there for scene bindings, by name.
    water.GetEntity().SetActive(false);
    platform::ActionArgument halfSecond;
    // The kind tells which value the argument carries, so it is set together with floatValue.
    halfSecond.kind = platform::ArgumentKind::Float;
    halfSecond.floatValue = 0.5f;
    ASSERT_TRUE(platform::InvokeOperation(water, "DoChangeColor", halfSecond));
    // The water entity is switched off and no frame runs after the call, yet the first colour is
    // already on the material: the operation applies it at once.
    EXPECT_EQ(water.MatNameChange->GetColor("_Tint"), water.Color1);
}

} // namespace
} // namespace sky::flow
