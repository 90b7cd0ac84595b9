// Detached trees: built outside any world (the way a scene loader assembles a file), then handed
// to a template or to the scene in one step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Trees are built with no world, then handed over, and each Waker adds a line here when its Awake
// runs. The tests compare the list to see when waking happens and in what order: on entering the
// scene, on joining an active parent, and not at all in a template or under an inactive parent.
// The fixture clears it before each test.
std::vector<std::string> woken;

// Notes its Awake, and whether the scene root named in `lookFor` could already be found then.
class Waker : public Component {
public:
    std::string lookFor;
    // The world is asked for only when there is a name to look for; the line then ends in " found
    // X" or " missed X".
    void Awake() override {
        woken.push_back(GetName() + (lookFor.empty()            ? ""
                                     : GetWorld().Find(lookFor) ? " found " + lookFor
                                                                : " missed " + lookFor));
    }
};

class DetachedTrees : public TestWorld {
protected:
    DetachedTrees() { woken.clear(); }

    // Builds a root and one child called name + "Child", both with a Waker; only the root looks
    // for something. The caller owns the result.
    static std::unique_ptr<Entity> Tree(const std::string& name, const std::string& lookFor = "") {
        std::unique_ptr<Entity> root = Entity::CreateTemplate(name);
        root->AddComponent<Waker>().lookFor = lookFor;
        root->CreateChild(name + "Child").AddComponent<Waker>();
        return root;
    }
};

TEST_F(DetachedTrees, RootsAddedTogetherAreAllInTheSceneBeforeAnyWakes) {
    std::vector<std::unique_ptr<Entity>> roots;
    // The first root looks for the one added after it. Were the roots to enter and wake one at a
    // time, this would read "First missed Last".
    roots.push_back(Tree("First", "Last"));
    roots.push_back(Tree("Last"));
    EXPECT_TRUE(woken.empty()) << "nothing wakes while detached";

    world.AddRoots(std::move(roots));
    EXPECT_EQ(woken, (std::vector<std::string>{"First found Last", "FirstChild", "Last", "LastChild"}));
    ASSERT_EQ(world.GetRootCount(), 2u);
    EXPECT_TRUE(world.Find("Last/LastChild")->IsActiveInHierarchy());
    EXPECT_EQ(world.Find("First")->GetWorld(), &world);
}

TEST_F(DetachedTrees, AChildTreeSleepsInATemplateAndWakesUnderAnActiveSceneEntity) {
    std::unique_ptr<Entity> prefab = Entity::CreateTemplate("Prefab");
    // AddChild takes over ownership and returns the adopted root, which stays at the same address
    // in its new place.
    Entity& inTemplate = prefab->AddChild(Tree("Part"));
    EXPECT_EQ(inTemplate.GetParent(), prefab.get());
    EXPECT_EQ(prefab->Find("Part/PartChild")->GetWorld(), nullptr);
    EXPECT_TRUE(woken.empty());

    Entity& asleep = world.CreateEntity("Asleep");
    asleep.SetActive(false);
    asleep.AddChild(Tree("Quiet"));
    EXPECT_TRUE(woken.empty()) << "an inactive parent keeps the adopted tree asleep";

    Entity& parent = world.CreateEntity("Parent");
    // Under an active parent the tree wakes inside this call, root before child, without waiting
    // for a frame.
    Entity& added = parent.AddChild(Tree("Arm"));
    EXPECT_EQ(woken, (std::vector<std::string>{"Arm", "ArmChild"}));
    EXPECT_EQ(world.Find("Parent/Arm/ArmChild")->GetWorld(), &world);
    EXPECT_TRUE(added.IsActiveInHierarchy());
}

TEST_F(DetachedTrees, ADetachedCloneIsNamedLikeAnInstanceAndBelongsToNoWorld) {
    std::unique_ptr<Entity> prefab = Tree("Crate");
    // Unlike Instantiate, this hands the copy to the caller and leaves it outside the scene, so
    // its Awake does not run.
    std::unique_ptr<Entity> copy = World::Clone(*prefab);
    EXPECT_EQ(copy->GetName(), "Crate(Clone)");
    EXPECT_EQ(copy->GetWorld(), nullptr);
    ASSERT_EQ(copy->GetChildCount(), 1u);
    EXPECT_NE(copy->Find("CrateChild")->GetComponent<Waker>(), nullptr);
    EXPECT_TRUE(woken.empty());
}

} // namespace
} // namespace sky::platform
