// Cloning templates through the reflection registry.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/FieldValues.h"
#include "support/TestWorld.h"

namespace sky::platform {

// A template tree is built once per test, cloned into the world, and the clone's fields are
// compared with the template's. Rig carries one field of each sort that cloning treats
// differently: plain values, references inside the template, references to a scene entity, arrays,
// nested records and a shared asset. What Describe lists is what gets copied, printed by
// DescribeFields and found by FindField. The fixture fills the Rig with values that differ from
// the defaults, so a field that was not copied shows up.
enum class Mode { Teleport = 0, Run = 1 };
// Stands outside the unnamed namespace because a specialisation has to be declared in a namespace
// that encloses the primary template. The names are what inspection prints, such as "mode: Run".
template <> struct EnumNames<Mode> { static constexpr EnumValue values[] = {{"Teleport", 0}, {"Run", 1}}; };

namespace {

using testing::TestWorld;

class Target : public Component {
public:
    int hits = 0;
    static void Describe(TypeInfo<Target>& t) { t.Field("hits", &Target::hits); }
};

// A level-design style record that itself holds references.
struct Waypoint {
    // Reached from Rig through an array and then a record, so remapping has to descend two levels
    // to find it.
    Ref<Transform> mark;
    float wait = 0.0f;
    static void Describe(TypeInfo<Waypoint>& t) {
        t.Field("mark", &Waypoint::mark);
        t.Field("wait", &Waypoint::wait);
    }
};

// Shared content, such as a material: every clone uses the same one.
struct Palette {
    Color tint;
    static void Describe(TypeInfo<Palette>& t) { t.Field("tint", &Palette::tint); }
};

class Rig : public Component {
public:
    // Settings: copied into every clone.
    float speed = 1.0f;
    Mode mode = Mode::Teleport;
    std::string label;
    Ref<Transform> hand;
    Ref<Target> target;
    // Set to an entity that is not part of the template, so a clone must keep pointing at the same
    // one.
    Ref<Entity> outside;
    std::vector<Ref<Entity>> parts;
    std::vector<Waypoint> route;
    std::shared_ptr<Palette> palette;
    LayerMask hits;
    // Run-time state: not described, so every clone starts from the default.
    int throwsMade = 0;

    // The order of these calls is the order in which DescribeFields prints the lines, and the
    // strings are the names it prints and FindField looks up.
    static void Describe(TypeInfo<Rig>& t) {
        t.Field("speed", &Rig::speed);
        t.Field("mode", &Rig::mode);
        t.Field("label", &Rig::label);
        t.Field("hand", &Rig::hand);
        t.Field("target", &Rig::target);
        t.Field("outside", &Rig::outside);
        t.Field("parts", &Rig::parts);
        t.Field("route", &Rig::route);
        t.Field("palette", &Rig::palette);
        t.Field("hits", &Rig::hits);
    }
};

class Cloning : public TestWorld {
protected:
    // The body runs after the member initialisers further down, so the prefab, its children and
    // the castle already exist here.
    Cloning() {
        prefab->SetTag("Player");
        prefab->SetLayer(3);
        hand.GetTransform().SetLocalPosition({0.5f, 1.0f, 0.0f});
        Rig& rig = prefab->AddComponent<Rig>();
        rig.speed = 7.5f;
        rig.mode = Mode::Run;
        rig.label = "thrower";
        rig.hand = hand.GetTransform();
        rig.target = target;
        rig.outside = sceneEntity;
        // One reference inside the template and one outside it, in the same array, so that each
        // element has to be decided by itself. The route below repeats the pattern.
        rig.parts = {Ref<Entity>(hand), Ref<Entity>(sceneEntity)};
        rig.route = {{hand.GetTransform(), 0.5f}, {sceneEntity.GetTransform(), 1.0f}};
        rig.palette = std::make_shared<Palette>(Palette{{1.0f, 0.0f, 0.0f, 1.0f}});
        // Bits 3 and 8 are set, which inspection prints as layers[3, 8].
        rig.hits = LayerMask{(1u << 3) | (1u << 8)};
        // Differs from the default 0, so a clone that reads 0 proves the value was not carried
        // over.
        rig.throwsMade = 9;
    }

    // Must stay above `hand` and `target`, which are references into the tree this pointer owns.
    std::unique_ptr<Entity> prefab = Entity::CreateTemplate("Thrower");
    Entity& hand = prefab->CreateChild("Hand");
    Target& target = prefab->CreateChild("Dummy").AddComponent<Target>();
    Entity& sceneEntity = world.CreateEntity("Castle");
};

TEST_F(Cloning, InternalReferencesPointIntoTheCloneAndOutsideOnesStay) {
    Entity& clone = world.Instantiate(*prefab);
    const Rig& rig = *clone.GetComponent<Rig>();
    Entity& cloneHand = *clone.Find("Hand");

    // Compared by address: pointing at the template's own hand would look right by name but fail
    // here.
    EXPECT_EQ(rig.hand.Get(), &cloneHand.GetTransform());
    EXPECT_EQ(rig.target.Get(), clone.Find("Dummy")->GetComponent<Target>());
    EXPECT_EQ(rig.outside.Get(), &sceneEntity);
    ASSERT_EQ(rig.parts.size(), 2u);
    EXPECT_EQ(rig.parts[0].Get(), &cloneHand) << "inside an array";
    EXPECT_EQ(rig.parts[1].Get(), &sceneEntity);
    ASSERT_EQ(rig.route.size(), 2u);
    EXPECT_EQ(rig.route[0].mark.Get(), &cloneHand.GetTransform()) << "inside a record inside an array";
    EXPECT_EQ(rig.route[1].mark.Get(), &sceneEntity.GetTransform());
    EXPECT_FLOAT_EQ(rig.route[0].wait, 0.5f);
    // Compares the shared pointers themselves, so an equal but separate Palette would fail.
    EXPECT_EQ(rig.palette, prefab->GetComponent<Rig>()->palette) << "assets are shared, not copied";
}

TEST_F(Cloning, SettingsAreCopiedRunTimeStateStartsFromDefaultsAndOnlyTheRootIsRenamed) {
    Entity& clone = world.Instantiate(*prefab);
    const Rig& rig = *clone.GetComponent<Rig>();
    EXPECT_FLOAT_EQ(rig.speed, 7.5f);
    EXPECT_EQ(rig.mode, Mode::Run);
    EXPECT_EQ(rig.label, "thrower");
    EXPECT_EQ(rig.throwsMade, 0);

    EXPECT_EQ(clone.GetName(), "Thrower(Clone)");
    EXPECT_EQ(clone.Find("Hand")->GetName(), "Hand");
    EXPECT_EQ(clone.GetTag(), "Player");
    EXPECT_EQ(clone.GetLayer(), 3);
    EXPECT_EQ(clone.Find("Hand")->GetTransform().GetLocalPosition(), glm::vec3(0.5f, 1.0f, 0.0f));
}

TEST_F(Cloning, CloningTwiceGivesIndependentCopiesAndLeavesTheTemplateAlone) {
    Entity& first = world.Instantiate(*prefab);
    // The quaternion takes w first, so this is no rotation.
    Entity& second = world.Instantiate(*prefab, {10.0f, 0.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(first.GetComponent<Rig>()->hand.Get(), second.GetComponent<Rig>()->hand.Get());
    EXPECT_EQ(second.GetTransform().GetPosition(), glm::vec3(10.0f, 0.0f, 0.0f));
    // Cloning must not redirect the template's references, or the next clone would start from the
    // wrong targets.
    EXPECT_EQ(prefab->GetComponent<Rig>()->hand.Get(), &hand.GetTransform());
    EXPECT_EQ(prefab->GetWorld(), nullptr);
    EXPECT_FALSE(prefab->IsActiveInHierarchy());
}

TEST_F(Cloning, InspectionNamesEveryFieldWithItsValue) {
    Entity& clone = world.Instantiate(*prefab);
    const std::string text = DescribeFields(*clone.GetComponent<Rig>());
    // A reference prints as the path from its root; one to a component adds a colon and the type,
    // one to an entity does not. Strings are quoted, records and assets are written in braces.
    EXPECT_EQ(
        text,
        "speed: 7.5\n"
        "mode: Run\n"
        "label: \"thrower\"\n"
        "hand: Thrower(Clone)/Hand:Transform\n"
        "target: Thrower(Clone)/Dummy:Target\n"
        "outside: Castle\n"
        "parts: [Thrower(Clone)/Hand, Castle]\n"
        "route: [{mark: Thrower(Clone)/Hand:Transform, wait: 0.5}, {mark: Castle:Transform, wait: 1}]\n"
        "palette: Palette{tint: rgba(1, 0, 0, 1)}\n"
        "hits: layers[3, 8]\n");
}

TEST_F(Cloning, ReferenceFieldsRefuseObjectsOfTheWrongKind) {
    const Field* field = TypeInfo<Rig>::Descriptor().FindField("target");
    ASSERT_NE(field, nullptr);
    Rig& rig = *prefab->GetComponent<Rig>();
    // The field is set through its type description with an untyped slot, so the kind check
    // happens at run time and is reported by the returned bool. Null is accepted and clears the
    // reference.
    EXPECT_FALSE(field->type->assign(field->In(rig), &hand)) << "an entity is not a Target";
    EXPECT_EQ(rig.target.Get(), &target) << "a refused assignment changes nothing";
    EXPECT_TRUE(field->type->assign(field->In(rig), nullptr));
    EXPECT_FALSE(rig.target);
}

} // namespace
} // namespace sky::platform
