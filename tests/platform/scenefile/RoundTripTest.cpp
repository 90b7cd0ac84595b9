// Writing content back: load, write, load gives the same entities and field values (compared as
// the core's field dumps), instances stay instances, and what cannot be written is reported.
#include <gtest/gtest.h>

#include "DataFolder.h"
#include "SceneTestTypes.h"
#include "platform/core/FieldValues.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/SceneWriter.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using namespace scenetest;
using testing::TestWorld;

// Structure, identity, poses and every component's field dump, entity by entity.
void ExpectSameTree(const Entity& a, const Entity& b) {
    // Traces pile up through the recursion, so a failure deep in the tree shows every entity on
    // the way down to it.
    SCOPED_TRACE(PathOf(a));
    EXPECT_EQ(a.GetName(), b.GetName());
    EXPECT_EQ(a.GetTag(), b.GetTag());
    EXPECT_EQ(a.GetLayer(), b.GetLayer());
    EXPECT_EQ(a.IsActiveSelf(), b.IsActiveSelf());
    const Transform& ta = a.GetTransform();
    const Transform& tb = b.GetTransform();
    EXPECT_EQ(ta.GetLocalPosition(), tb.GetLocalPosition());
    EXPECT_EQ(ta.GetLocalScale(), tb.GetLocalScale());
    // Rotations go through Euler degrees in the file: equal to float round-off.
    EXPECT_GT(std::fabs(glm::dot(ta.GetLocalRotation(), tb.GetLocalRotation())), 1.0f - 1e-6f);
    // The loop indexes b by a's count, so unequal counts must stop here. ASSERT leaves only this
    // call; the caller goes on with the next sibling.
    ASSERT_EQ(a.GetComponentCount(), b.GetComponentCount());
    for (std::size_t i = 0; i < a.GetComponentCount(); ++i) {
        // The types are compared by address, which needs both components to refer to one shared
        // type object.
        EXPECT_EQ(&a.GetComponentAt(i).GetType(), &b.GetComponentAt(i).GetType());
        EXPECT_EQ(a.GetComponentAt(i).IsEnabled(), b.GetComponentAt(i).IsEnabled());
        EXPECT_EQ(DescribeFields(a.GetComponentAt(i)), DescribeFields(b.GetComponentAt(i)));
    }
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount());
    // Children are paired by index, so a changed sibling order counts as a difference.
    for (std::size_t i = 0; i < a.GetChildCount(); ++i) {
        ExpectSameTree(a.GetChild(i), b.GetChild(i));
    }
}

void ExpectSameScene(const World& a, const World& b) {
    ASSERT_EQ(a.GetRootCount(), b.GetRootCount());
    for (std::size_t i = 0; i < a.GetRootCount(); ++i) {
        ExpectSameTree(a.GetRoot(i), b.GetRoot(i));
    }
}

// Each search starts one character after the last hit, so overlapping matches count: "aa" occurs
// twice in "aaa".
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class RoundTrip : public TestWorld {
protected:
    RoundTrip() { RegisterSceneTestTypes(); }

    // Writes `from`, then loads the text as a scene of a fresh library into `into`.
    std::string WriteAndReload(const World& from, ContentLibrary& writtenWith, World& into) {
        // The writer asks this library which entities are instances, so a world that came from
        // files must be written with the library that loaded it.
        const WrittenContent written = WriteScene(from, writtenWith, "scenes/Written.json");
        // ASSERT returns without a value and so cannot be used in a function that returns a
        // string. After a failed check the reload still runs and may report more.
        EXPECT_TRUE(written.problems.Empty()) << written.problems.Text();
        // The written scene names templates and assets by path, so the real files have to be
        // beside it.
        auto content = DataInMemory();
        content->Add("scenes/Written.json", written.text);
        reloaded = std::make_unique<ContentLibrary>(std::move(content));
        const ProblemList problems = reloaded->LoadScene("scenes/Written.json", into);
        EXPECT_TRUE(problems.Empty()) << problems.Text() << "\nin:\n" << written.text;
        return written.text;
    }

    ContentLibrary library{DataInMemory()};
    // Kept beyond WriteAndReload because it knows which of copy's entities are instances, which
    // tests ask about or need for writing copy again.
    std::unique_ptr<ContentLibrary> reloaded;
    // Declared last and so destroyed first, while the library that filled it still exists.
    World copy;
};

TEST_F(RoundTrip, LoadWriteLoadGivesTheSameEntitiesAndFieldValues) {
    ASSERT_TRUE(library.LoadScene("scenes/Arena.json", world).Empty());
    const std::string text = WriteAndReload(world, library, copy);
    ExpectSameScene(world, copy);

    // The clones stay instances of their template, and shared assets stay their files.
    EXPECT_EQ(Occurrences(text, R"("template": "templates/Thrower.json")"), 3u) << text;
    EXPECT_EQ(Occurrences(text, R"("name": "Body")"), 0u) << "instances are not written out in full";
    // An override's key is the entity's path below the instance's root, a colon and the component
    // type. One hit means the other instances do not repeat a value that equals their template's.
    EXPECT_EQ(Occurrences(text, R"("Body/Hand:Grip": {)"), 1u) << "the Player's own grip strength";
    // Addresses are compared: both instances must hold the same palette object, not equal ones.
    EXPECT_EQ(copy.Find("Player")->GetComponent<Thrower>()->palette.get(),
              copy.Find("Enemy1")->GetComponent<Thrower>()->palette.get());
    // The reload has to record the instance again, or the next write would have no template to
    // refer to.
    ASSERT_NE(reloaded->InstanceFileOf(*copy.Find("Enemy1")), nullptr);
}

TEST_F(RoundTrip, WritingWhatWasReadFromAWrittenFileGivesTheSameTextAgain) {
    ASSERT_TRUE(library.LoadScene("scenes/Arena.json", world).Empty());
    const std::string first = WriteAndReload(world, library, copy);
    // copy is written with the library that loaded it. Equal text then shows that the order of
    // entries and the form of numbers do not drift from one write to the next.
    const WrittenContent second = WriteScene(copy, *reloaded, "scenes/Written.json");
    EXPECT_TRUE(second.problems.Empty()) << second.problems.Text();
    EXPECT_EQ(first, second.text);
}

TEST_F(RoundTrip, AnInstanceChangedSinceLoadingKeepsItsChangesAndDriftsToAFullEntityWhenItMust) {
    ASSERT_TRUE(library.LoadScene("scenes/Arena.json", world).Empty());
    // A field change stays an override; a new child no override can describe.
    world.Find("Enemy1/Body/Hand")->GetComponent<Grip>()->strength = 0.1f;
    // A list inside the instance grows by a reference to an entity outside it, which an override
    // can still express.
    world.Find("Enemy1")->GetComponent<Thrower>()->parts.push_back(*world.Find("Castle"));
    // This child is not in the template, so Enemy2 has to be written out in full.
    world.Find("Enemy2/Body")->CreateChild("Shield");
    // Points from the entity written in full into another one that stays an instance, so the path
    // must resolve across the two forms.
    world.Find("Enemy2/Body/Hand")->GetComponent<Grip>()->owner =
        world.Find("Player")->GetComponent<Thrower>();

    const std::string text = WriteAndReload(world, library, copy);
    ExpectSameScene(world, copy);
    // Three instances were loaded; Enemy2 no longer counts as one, and Enemy1 still does despite
    // its changes.
    EXPECT_EQ(Occurrences(text, R"("template": "templates/Thrower.json")"), 2u) << text;
    EXPECT_EQ(Occurrences(text, R"("name": "Shield")"), 1u);
    EXPECT_EQ(copy.Find("Enemy1/Body/Hand")->GetComponent<Grip>()->strength, 0.1f);
    EXPECT_EQ(copy.Find("Enemy2/Body/Hand")->GetComponent<Grip>()->owner.Get(),
              copy.Find("Player")->GetComponent<Thrower>());
}

TEST_F(RoundTrip, ATemplateWrittenAndReadAgainHoldsTheSameFields) {
    const TemplateLoad original = library.LoadTemplate("templates/Thrower.json");
    ASSERT_TRUE(original.problems.Empty()) << original.problems.Text();
    // Written under a new path, so that any reference to its own root that still named
    // Thrower.json would show up below.
    const WrittenContent written = WriteTemplate(*original.root, library, "templates/Copy.json");
    ASSERT_TRUE(written.problems.Empty()) << written.problems.Text();

    auto content = DataInMemory();
    content->Add("templates/Copy.json", written.text);
    ContentLibrary again(std::move(content));
    const TemplateLoad copied = again.LoadTemplate("templates/Copy.json");
    ASSERT_TRUE(copied.problems.Empty()) << copied.problems.Text() << written.text;
    ExpectSameTree(*original.root, *copied.root);
    const Thrower& thrower = *copied.root->GetComponent<Thrower>();
    EXPECT_EQ(thrower.hand.Get(), &copied.root->Find("Body/Hand")->GetTransform()) << "still its own hand";
    // Guards the index 3 below.
    ASSERT_EQ(thrower.parts.size(), 4u);
    EXPECT_EQ(thrower.parts[3].Get(), copied.root.Get()) << "its own root, not the file it was written from";
    // The reference to another template must lead to the very object the second library hands out
    // for that path, not to a second copy.
    EXPECT_EQ(thrower.weaponTemplate.Get(), again.FindTemplate("templates/Weapon.json"));
}

TEST_F(RoundTrip, ASceneBuiltInCodeComesBackWithEveryKindOfValueExactly) {
    Entity& root = world.CreateEntity("Rig");
    root.SetLayer(9);
    root.GetTransform().SetLocalEulerAngles({-60.0f, 30.0f, 15.0f});
    Entity& arm = root.CreateChild("Arm");
    arm.SetActive(false);
    arm.SetTag("RagDoll");
    Thrower& thrower = root.AddComponent<Thrower>();
    thrower.speedMove = 0.1f;
    thrower.NUM_DOTS_TO_SHOW = -7;
    // A quote must be escaped in a JSON string. Slash and tilde are special only in JSON Pointer
    // paths and must pass through a text value unchanged.
    thrower.label = "quote \" slash / tilde ~";
    // Values that six significant digits would spoil: 123456.79 would come back as 123457.
    thrower.aimOffset = {1e-8f, -3.0f, 123456.79f};
    thrower.hand = arm.GetTransform();
    thrower.hitMask = LayerMask::Everything();
    // This palette comes from no file, so there is no path the writer could name.
    thrower.palette = std::make_shared<Palette>();
    thrower.palette->tint = {0.25f, 0.5f, 0.75f, 0.125f};
    // The empty string must stay an element of the list and not be dropped.
    thrower.palette->labels = {"a", ""};
    Gauge& gauge = arm.AddComponent<Gauge>();
    gauge.SetEnabled(false);
    gauge.size = {3.0f, 4.0f};
    gauge.rect = {0.1f, 0.2f, 0.3f, 0.4f};
    // Unlike the transform's rotation, this field is later compared for exact equality, so it
    // cannot take the route through Euler degrees.
    gauge.tilt = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    gauge.mode = Travel::Run;
    gauge.anything = thrower;
    Clicker& clicker = root.AddComponent<Clicker>();
    // A whole number held as a float: the text must keep it apart from an integer 3, or the
    // argument's kind would change on reading.
    ActionArgument three;
    three.kind = ArgumentKind::Float;
    three.floatValue = 3.0f;
    ActionArgument self;
    self.kind = ArgumentKind::Object;
    self.objectValue = arm;
    clicker.onClick.actions = {
        {thrower, "Throw", {}}, {clicker, "SetVolume", three}, {gauge, "Nothing", self}};

    // Writing succeeds although the third action names an operation that does not exist; the
    // mistake comes to light on loading.
    const WrittenContent written = WriteScene(world, library, "scenes/Code.json");
    ASSERT_TRUE(written.problems.Empty()) << written.problems.Text();
    auto content = DataInMemory();
    content->Add("scenes/Code.json", written.text);
    ContentLibrary again(std::move(content));
    // The action list names an operation Gauge does not have: the file says so, and nothing
    // else is wrong with it.
    EXPECT_EQ(again.LoadScene("scenes/Code.json", copy).Lines(),
              std::vector<std::string>{"scenes/Code.json: /entities/0/components/1/fields/onClick/actions/2/"
                                       "operation: Gauge has no operation \"Nothing\""});
    // The refused load left copy empty, so the same world can take the corrected scene below.
    EXPECT_EQ(copy.GetRootCount(), 0u);
    // Drops the faulty third action from the live world, which is then written again and compared
    // with the copy.
    clicker.onClick.actions.pop_back();
    const WrittenContent fixed = WriteScene(world, library, "scenes/Code.json");
    auto fixedContent = DataInMemory();
    fixedContent->Add("scenes/Code.json", fixed.text);
    ContentLibrary fixedLibrary(std::move(fixedContent));
    ASSERT_TRUE(fixedLibrary.LoadScene("scenes/Code.json", copy).Empty()) << fixed.text;
    ExpectSameScene(world, copy);

    const Thrower& back = *copy.Find("Rig")->GetComponent<Thrower>();
    EXPECT_EQ(back.speedMove, 0.1f) << "floats are written exactly, not to six digits";
    EXPECT_EQ(back.aimOffset, thrower.aimOffset);
    EXPECT_EQ(back.label, thrower.label);
    EXPECT_EQ(back.hitMask, LayerMask::Everything());
    EXPECT_EQ(back.palette->tint, thrower.palette->tint) << "an asset made in code is written in place";
    const Gauge& gaugeBack = *copy.Find("Rig/Arm")->GetComponent<Gauge>();
    EXPECT_EQ(gaugeBack.tilt, gauge.tilt);
    // The reference must lead to the copy's own Thrower, not back to the one in the first world.
    EXPECT_EQ(gaugeBack.anything.Get(), &back);
    const Clicker& clickerBack = *copy.Find("Rig")->GetComponent<Clicker>();
    ASSERT_EQ(clickerBack.onClick.actions.size(), 2u);
    EXPECT_EQ(clickerBack.onClick.actions[1].argument.kind, ArgumentKind::Float) << "3.0 stays a float";
    EXPECT_EQ(clickerBack.onClick.actions[1].argument.floatValue, 3.0f);
}

TEST_F(RoundTrip, WhatNoFileCanSayIsReportedRatherThanWrittenWrong) {
    // Two roots with one name are no problem in themselves; only the reference to one of them
    // below is reported.
    Entity& twinA = world.CreateEntity("Twin");
    world.CreateEntity("Twin");
    // A template that belongs to no file and no world. The pointer keeps it alive until the scene
    // has been written.
    std::unique_ptr<Entity> madeInCode = Entity::CreateTemplate("Loose");
    Entity& holder = world.CreateEntity("Holder");
    Thrower& thrower = holder.AddComponent<Thrower>();
    thrower.target = twinA;
    thrower.weaponTemplate = *madeInCode;
    Grip& first = holder.AddComponent<Grip>();
    Grip& second = holder.AddComponent<Grip>();
    // Holder has just one Thrower, so this reference can be written and adds no line to the
    // expected list.
    first.owner = thrower;
    Gauge& gauge = holder.AddComponent<Gauge>();
    // Points at the second Grip. A path with a type name would find the first, so writing it would
    // silently change the target.
    gauge.anything = second;

    const WrittenContent written = WriteScene(world, library, "scenes/Out.json");
    // The twins are entities 0 and 1, which makes Holder entity 2; its components are Thrower 0,
    // the two Grips 1 and 2, and Gauge 3. The weaponTemplate line comes before target although
    // target was set first, so the order does not follow the assignments.
    EXPECT_EQ(
        written.problems.Lines(),
        (std::vector<std::string>{
            "scenes/Out.json: /entities/2/components/0/fields/weaponTemplate: this reference cannot be "
            "written: \"Loose\" is not part of what is written",
            "scenes/Out.json: /entities/2/components/0/fields/target: this reference cannot be written: "
            "\"Twin\" shares its name with a sibling, so no path names it",
            "scenes/Out.json: /entities/2/components/3/fields/anything: this reference cannot be written: "
            "\"Holder\" has more than one Grip; a file can only point at the first"}));
}

} // namespace
} // namespace sky::platform
