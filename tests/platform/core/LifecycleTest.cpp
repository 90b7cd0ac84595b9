// The component lifecycle and the frame order, as the game's components rely on them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SingleInstance.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Most components here write their hooks into this journal, and the tests compare it to pin down
// which hook runs when, for which entity and in what order. They cover waking, activation,
// enabling, the phases of a frame, destruction and scene replacement. Time moves on only when a
// test steps the world, at 60 frames a second, so frame counts can be worked out exactly. Later
// tests look at the single instance, the fixed step and the order of frame systems, using counters
// or strings of their own.
std::vector<std::string> journal;

// Writes every hook it receives into the journal as "name.Hook" (physics steps aside, which
// come in only every few frames).
class Journaling : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

protected:
    // The name is the entity's, so a component on a clone writes "T(Clone).Awake".
    void Note(const char* hook) { journal.push_back(GetName() + "." + hook); }
};

// Kept apart from Journaling so that the other tests need not work out which frames contain a
// physics step.
class JournalingWithPhysics : public Journaling {
public:
    void FixedUpdate() override { Note("FixedUpdate"); }
};

// Has no per-frame work, so the world never visits it per frame.
class Passive : public Component {};

class Lifecycle : public TestWorld {
protected:
    Lifecycle() { journal.clear(); }

    // Returns the lines so far and empties the journal, so each comparison covers only what
    // happened since the previous call.
    static std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(Lifecycle, CreationWakesAtOnceAndTheFrameRunsHooksInOrder) {
    Entity& e = world.CreateEntity("A");
    e.AddComponent<JournalingWithPhysics>();
    EXPECT_EQ(Take(), (Lines{"A.Awake", "A.OnEnable"}));

    // Frame 1 (t = 1/60) has no physics step yet; frame 2 (t = 2/60) has the first at 0.02 s.
    world.Step();
    EXPECT_EQ(Take(), (Lines{"A.Start", "A.Update", "A.LateUpdate"}));
    // At 0.0333 s the clock has passed 0.02 but not 0.04, so one fixed step runs, ahead of Update.
    world.Step();
    EXPECT_EQ(Take(), (Lines{"A.FixedUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveParentDefersAwakeUntilFirstActivationAndChildrenFollowParents) {
    Entity& parent = world.CreateEntity("P");
    // Must come before AddComponent, which would otherwise wake the component at once.
    parent.SetActive(false);
    parent.AddComponent<Journaling>();
    Entity& child = parent.CreateChild("C");
    child.AddComponent<Journaling>();
    world.Step();
    EXPECT_TRUE(Take().empty()) << "nothing under an inactive parent wakes or runs";
    // The child's own flag stays on; activity in the hierarchy also depends on its ancestors.
    EXPECT_TRUE(child.IsActiveSelf());
    EXPECT_FALSE(child.IsActiveInHierarchy());

    parent.SetActive(true);
    // Activation finishes Awake and OnEnable on the parent before going to the child. Frame hooks
    // go the other way round: one phase for both entities, then the next.
    EXPECT_EQ(Take(), (Lines{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    world.Step();
    EXPECT_EQ(Take(), (Lines{"P.Start", "C.Start", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));

    parent.SetActive(false);
    EXPECT_EQ(Take(), (Lines{"P.OnDisable", "C.OnDisable"}));
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"P.OnEnable", "C.OnEnable"})) << "Awake and Start happen once only";
    world.Step();
    EXPECT_EQ(Take(), (Lines{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));
}

TEST_F(Lifecycle, InstantiatingAnInactiveTemplateWakesNothingUntilActivated) {
    std::unique_ptr<Entity> prefab = Entity::CreateTemplate("T");
    prefab->AddComponent<Journaling>();
    // The inactive flag is part of what a clone takes over, so the copy enters the scene asleep.
    prefab->SetActive(false);

    Entity& clone = world.Instantiate(*prefab);
    EXPECT_EQ(clone.GetName(), "T(Clone)");
    world.Step();
    EXPECT_TRUE(Take().empty());

    clone.SetActive(true);
    EXPECT_EQ(Take(), (Lines{"T(Clone).Awake", "T(Clone).OnEnable"}));
    world.Step();
    EXPECT_EQ(Take(), (Lines{"T(Clone).Start", "T(Clone).Update", "T(Clone).LateUpdate"}));
}

TEST_F(Lifecycle, DisabledComponentStillAwakesButNeitherEnablesNorUpdates) {
    std::unique_ptr<Entity> prefab = Entity::CreateTemplate("D");
    prefab->AddComponent<Journaling>().SetEnabled(false);
    Entity& clone = world.Instantiate(*prefab);
    world.Step();
    // Awake depends on the entity being active, not on the component being enabled. OnEnable,
    // Start and the updates wait for both.
    EXPECT_EQ(Take(), (Lines{"D(Clone).Awake"}));

    clone.GetComponent<Journaling>()->SetEnabled(true);
    world.Step();
    EXPECT_EQ(Take(),
              (Lines{"D(Clone).OnEnable", "D(Clone).Start", "D(Clone).Update", "D(Clone).LateUpdate"}));
    clone.GetComponent<Journaling>()->SetEnabled(false);
    world.Step();
    EXPECT_EQ(Take(), (Lines{"D(Clone).OnDisable"}));
}

TEST_F(Lifecycle, OnlyTypesWithPerFrameWorkAreVisitedPerFrame) {
    // The mask reports just the per-frame hooks a type overrides: Journaling overrides seven hooks
    // but shows two. Overrides inherited from a base count as well, as the third type shows.
    EXPECT_EQ(TypeInfo<Passive>::Descriptor().Hooks(), HookNone);
    EXPECT_EQ(TypeInfo<Journaling>::Descriptor().Hooks(), HookUpdate | HookLateUpdate);
    EXPECT_EQ(TypeInfo<JournalingWithPhysics>::Descriptor().Hooks(),
              HookUpdate | HookFixedUpdate | HookLateUpdate);
}

TEST_F(Lifecycle, DestroyedEntityStaysUntilTheEndOfTheFrameThenItsRefsReadNull) {
    Entity& parent = world.CreateEntity("P");
    Journaling& component = parent.AddComponent<Journaling>();
    Entity& child = parent.CreateChild("C");
    child.AddComponent<Journaling>();
    world.Step();
    Take();

    const Ref<Entity> parentRef(parent);
    const Ref<Entity> childRef(child);
    const Ref<Journaling> componentRef(component);
    // Marks the whole subtree but frees nothing yet, so pointers taken earlier in the frame stay
    // usable until it ends.
    world.Destroy(parent);
    EXPECT_TRUE(parentRef && childRef && componentRef) << "still there for the rest of the frame";
    EXPECT_TRUE(child.IsDestroyRequested());

    world.Step();
    // The doomed entities still get this frame's updates. Both OnDisable calls then come before
    // the first OnDestroy, so no goodbye runs while part of the tree is still enabled.
    EXPECT_EQ(Take(), (Lines{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
                             "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(world.GetRootCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyHappensAtTheEndOfTheFrameTheDelayRunsOut) {
    Entity& e = world.CreateEntity("A");
    const Ref<Entity> ref(e);
    world.Destroy(e, 0.5f);
    // 29 frames make 0.483 s, short of the delay; the next one reaches 30/60 = 0.5 s.
    StepFrames(29);
    EXPECT_TRUE(ref);
    StepFrames(1);
    EXPECT_FALSE(ref) << "0.5 s is the 30th frame";
}

// Destroys another entity from its OnDestroy, as a cleanup chain would.
class DestroysPartner : public Component {
public:
    Ref<Entity> partner;
    void OnDestroy() override {
        if (partner) {
            GetWorld().Destroy(*partner);
        }
    }
};

TEST_F(Lifecycle, DestroyingFromADestroyCallbackIsSafeAndHappensInTheSameFrame) {
    Entity& a = world.CreateEntity("A");
    Entity& b = world.CreateEntity("B");
    // The two name each other, so B's goodbye turns back to A, which is already being destroyed.
    // The chain has to end there instead of looping.
    a.AddComponent<DestroysPartner>().partner = b;
    b.AddComponent<DestroysPartner>().partner = a;
    const Ref<Entity> refB(b);
    world.Destroy(a);
    world.Step();
    // B was condemned only during the cleanup of this one step, yet it is gone too, so cleanup
    // must pick up requests made while it runs.
    EXPECT_FALSE(refB);
    EXPECT_EQ(world.GetRootCount(), 0u);
}

// Says when it is freed, and in its goodbye may move another tree under a third one.
class FreedLast : public Component {
public:
    // Reads the entity's name from the destructor, so an entity has to outlive its components
    // while it is being torn down.
    ~FreedLast() override { journal.push_back(GetName() + ".freed"); }
    void OnDestroy() override {
        // Does nothing unless both references are set and still alive, so the four entities
        // without them just note their release.
        if (Entity* moved = moves.Get(); moved && newParent.Get()) {
            moved->GetTransform().SetParent(&newParent.Get()->GetTransform(), false);
        }
    }
    Ref<Entity> moves;
    Ref<Entity> newParent;
};

TEST_F(Lifecycle, ReplacingTheSceneFreesEveryTreeOnceInTheOrderOfTheRoots) {
    std::vector<Entity*> roots;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        roots.push_back(&world.CreateEntity(name));
        roots.back()->AddComponent<FreedLast>();
    }
    // B's goodbye moves C under E: C is then freed with E's tree, not twice.
    FreedLast& b = *roots[1]->GetComponent<FreedLast>();
    // The root list changes while the scene is being torn down: C leaves its own place and becomes
    // a child of E. It is therefore missing between B and D and is freed last.
    b.moves = *roots[2];
    b.newParent = *roots[4];
    const Ref<Entity> c = *roots[2];
    Take();

    // Swaps in an empty scene. The old trees are gone when the call returns, with no frame step
    // needed.
    world.ReplaceScene({});
    EXPECT_EQ(world.GetRootCount(), 0u);
    EXPECT_EQ(c.Get(), nullptr);
    EXPECT_EQ(Take(), (Lines{"A.freed", "B.freed", "D.freed", "E.freed", "C.freed"}));
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesItsEntity) {
    Entity& e = world.CreateEntity("A");
    Journaling& component = e.AddComponent<Journaling>();
    e.AddComponent<Passive>();
    Take();
    world.Destroy(component);
    world.Step();
    // The component was condemned before its first frame, so it still gets Start and both updates
    // before its goodbye.
    EXPECT_EQ(Take(), (Lines{"A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
    EXPECT_EQ(e.GetComponent<Journaling>(), nullptr);
    EXPECT_NE(e.GetComponent<Passive>(), nullptr);
}

// Switches another subtree on from its own OnEnable, the way a screen turns on its panels.
class ActivatesOther : public Journaling {
public:
    Ref<Entity> other;
    // Notes itself first and then switches the other entity on, so the nested lines follow
    // "Screen.OnEnable" directly.
    void OnEnable() override {
        Journaling::OnEnable();
        if (other) {
            other->SetActive(true);
        }
    }
};

TEST_F(Lifecycle, ActivatingFromInsideAnActivationFinishesBothSubtrees) {
    Entity& screen = world.CreateEntity("Screen");
    Entity& panel = world.CreateEntity("Panel");
    // The child gets its component before the panel does, yet the panel is listed first below: the
    // order follows the hierarchy, not the order of creation.
    panel.CreateChild("Label").AddComponent<Journaling>();
    panel.AddComponent<Journaling>();
    panel.SetActive(false);
    screen.SetActive(false);
    // Added while the screen is inactive, so Awake is still to come for this component and the
    // next.
    screen.CreateChild("Title").AddComponent<Journaling>();
    screen.AddComponent<ActivatesOther>().other = panel;
    Take();

    // The panel's whole subtree is enabled in the middle of the screen's activation, which must
    // afterwards carry on and reach "Title".
    screen.SetActive(true);
    // The panel was made active, so it woke at creation; the screen's title wakes after it.
    EXPECT_EQ(Take(), (Lines{"Screen.Awake", "Screen.OnEnable", "Panel.OnEnable", "Label.OnEnable",
                             "Title.Awake", "Title.OnEnable"}));
    EXPECT_TRUE(panel.Find("Label")->IsActiveInHierarchy());
    EXPECT_TRUE(screen.Find("Title")->IsActiveInHierarchy());
}

// Adds nothing of its own; the type exists so that SingleInstance has a class to keep an instance
// for.
class TheManager : public SingleInstance<TheManager> {};

TEST_F(Lifecycle, SingleInstanceIsSetWhenItEntersTheSceneAndClearedWhenDestroyed) {
    std::unique_ptr<Entity> prefab = Entity::CreateTemplate("Manager");
    prefab->AddComponent<TheManager>();
    EXPECT_EQ(TheManager::Instance(), nullptr) << "a template is data, not an instance";

    Entity& manager = world.Instantiate(*prefab);
    EXPECT_EQ(TheManager::Instance(), manager.GetComponent<TheManager>());
    world.Destroy(manager);
    // The instance is cleared when the destruction completes, at the end of this frame, and so
    // does not carry over into later tests.
    world.Step();
    EXPECT_EQ(TheManager::Instance(), nullptr);
}

class CountsSteps : public Component {
public:
    int fixedSteps = 0;
    float fixedDelta = 0.0f;
    float frameDelta = 0.0f;
    // Update and this method ask the same clock for DeltaTime, which must answer with the fixed
    // step here and with the frame length there.
    void FixedUpdate() override {
        ++fixedSteps;
        fixedDelta = GetWorld().GetTime().DeltaTime();
    }
    void Update() override { frameDelta = GetWorld().GetTime().DeltaTime(); }
};

TEST_F(Lifecycle, FiftyFixedStepsRunInSixtyFramesEachSeeingTheFixedDelta) {
    CountsSteps& counter = world.CreateEntity("A").AddComponent<CountsSteps>();
    StepFrames(60);
    // Sixty frames make 1 s, and 1 / 0.02 = 50. The last step falls exactly on the final frame, so
    // a small rounding error in the clock would give 49.
    EXPECT_EQ(counter.fixedSteps, 50);
    EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
    EXPECT_FLOAT_EQ(counter.frameDelta, 1.0f / 60.0f);
    // EXPECT_DOUBLE_EQ allows a difference of 4 ULPs, so a clock that summed float deltas would
    // drift too far to pass.
    EXPECT_DOUBLE_EQ(world.GetTime().Now(), 1.0);
}

} // namespace
} // namespace sky::platform

namespace sky::platform {
namespace {

// Counts the frames it animates; the first can bring in a second system from inside its own
// phase, the way the first animator enabled from a tween's completion brings in animation.
struct CountingSystem : FrameSystem {
    // The counters are held by reference and belong to the test, so the world must not run this
    // system once they are out of scope. A null `addedFrames` means that no further system is
    // added.
    CountingSystem(World& world, int& frames, int* addedFrames)
        : world_(world), frames_(frames), addedFrames_(addedFrames) {}
    void Animate(float) override {
        ++frames_;
        if (addedFrames_ != nullptr) {
            // Runs while the world is in the middle of its Animate phase, so the set of systems
            // grows as it is being worked through. The new system gets a null pointer and adds
            // none itself.
            world_.AddSystem<CountingSystem>(world_, *addedFrames_, nullptr);
            // Cleared so that later frames do not add another one.
            addedFrames_ = nullptr;
        }
    }

private:
    World& world_;
    int& frames_;
    int* addedFrames_;
};

TEST_F(Lifecycle, ASystemAddedDuringAPhaseTakesPartFromTheNextFrame) {
    int firstFrames = 0;
    int addedFrames = 0;
    world.AddSystem<CountingSystem>(world, firstFrames, &addedFrames);
    world.StepFrames(3);
    EXPECT_EQ(firstFrames, 3);
    // Added in frame 1, it animates in frames 2 and 3 only; joining at once would give 3.
    EXPECT_EQ(addedFrames, 2);
}

// Appends its one-letter name when it animates, so the finished string shows the order in which
// the systems ran.
struct OrderedSystem : FrameSystem {
    OrderedSystem(SystemOrder order, char name, std::string& journal)
        : order_(order), name_(name), journal_(journal) {}
    [[nodiscard]] SystemOrder Order() const override { return order_; }
    void Animate(float) override { journal_ += name_; }

private:
    SystemOrder order_;
    char name_;
    std::string& journal_;
};

TEST_F(Lifecycle, SystemsRunByTheirOrderWhateverOrderTheyWereAddedIn) {
    // A local string that hides the file-wide journal of the same name.
    std::string journal;
    world.AddSystem<OrderedSystem>(SystemOrder::Drawing, 'd', journal);
    world.AddSystem<OrderedSystem>(SystemOrder::Animators, 'a', journal);
    world.AddSystem<OrderedSystem>(SystemOrder::Default, '1', journal);
    world.AddSystem<OrderedSystem>(SystemOrder::Tweens, 't', journal);
    world.AddSystem<OrderedSystem>(SystemOrder::Default, '2', journal);
    world.Step();
    // Added as d, a, 1, t, 2 but run as Default, Tweens, Animators, Drawing. The two Default
    // systems tie and keep the order in which they were added.
    EXPECT_EQ(journal, "12tad");
}

} // namespace
} // namespace sky::platform
