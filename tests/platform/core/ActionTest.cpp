// Operations invoked by name: scene bindings, buttons and animation moments.
#include <gtest/gtest.h>

#include "platform/core/Action.h"
#include "platform/core/TypeRegistry.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// These tests check that methods registered under a name can be called through that name. Menu
// adds a line to `calls` for each call and publishes its methods in Describe, so a test invokes by
// name and then compares the recorded text. The fixture places one Menu on "Canvas" and makes
// "WonScreen" to serve as an argument or a target. Three ways in are covered: a prepared
// ActionList, InvokeOnComponents on a whole entity, and a lookup of the type by its class name.
class Menu : public Component {
public:
    std::vector<std::string> calls;

    void RestartLevel() { calls.push_back("RestartLevel"); }
    void SetPaused(bool paused) { calls.push_back(paused ? "paused" : "running"); }
    void AddCoins(int coins) { calls.push_back("coins " + std::to_string(coins)); }
    // std::to_string writes a float with six decimals, so 0.5f is recorded as "volume 0.500000".
    void SetVolume(float volume) { calls.push_back("volume " + std::to_string(volume)); }
    void SetName(const std::string& name) { calls.push_back("name " + name); }
    void Show(Entity* screen) { calls.push_back(screen ? "show " + screen->GetName() : "show nothing"); }

    static void Describe(TypeInfo<Menu>& t) {
        t.Operation("RestartLevel", &Menu::RestartLevel);
        t.Operation("SetPaused", &Menu::SetPaused);
        t.Operation("AddCoins", &Menu::AddCoins);
        t.Operation("SetVolume", &Menu::SetVolume);
        t.Operation("SetName", &Menu::SetName);
        t.Operation("Show", &Menu::Show);
    }
};

// A second component on the same entity, sharing one operation name.
class Sound : public Component {
public:
    int restarts = 0;
    void RestartLevel() { ++restarts; }
    static void Describe(TypeInfo<Sound>& t) { t.Operation("RestartLevel", &Sound::RestartLevel); }
};

// Sets just the kind; the caller then fills the value member that matches it, and the rest keep
// their defaults.
ActionArgument Arg(ArgumentKind kind) {
    ActionArgument argument;
    argument.kind = kind;
    return argument;
}

class Actions : public TestWorld {
protected:
    // Members are initialised in the order they are declared, so the canvas has to come before the
    // Menu added to it.
    Entity& canvas = world.CreateEntity("Canvas");
    Menu& menu = canvas.AddComponent<Menu>();
    Entity& screen = world.CreateEntity("WonScreen");
};

TEST_F(Actions, AnActionListInvokesEachOperationWithItsArgumentInOrder) {
    ActionArgument paused = Arg(ArgumentKind::Bool);
    paused.boolValue = true;
    ActionArgument coins = Arg(ArgumentKind::Int);
    coins.intValue = 5;
    ActionArgument volume = Arg(ArgumentKind::Float);
    volume.floatValue = 0.5f;
    ActionArgument name = Arg(ArgumentKind::String);
    name.stringValue = "Ada";
    ActionArgument show = Arg(ArgumentKind::Object);
    show.objectValue = screen;
    // The value is left at its default, which the test expects to act as false: the screen ends up
    // inactive.
    ActionArgument hide = Arg(ArgumentKind::Bool);

    // The last row targets an entity instead of a component, so SetActive has to be found among
    // the operations of Entity itself.
    const ActionList list{{
        {menu, "RestartLevel", {}},
        {menu, "SetPaused", paused},
        {menu, "AddCoins", coins},
        {menu, "SetVolume", volume},
        {menu, "SetName", name},
        {menu, "Show", show},
        {screen, "SetActive", hide},
    }};
    list.Invoke();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"RestartLevel", "paused", "coins 5", "volume 0.500000",
                                                    "name Ada", "show WonScreen"}));
    EXPECT_FALSE(screen.IsActiveSelf());
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(Actions, MistakesAreLoggedAndSkippedAndAGoneTargetIsSkippedQuietly) {
    Entity& doomed = world.CreateEntity("Doomed");
    // Three of the four rows cannot run: "Restart" is not a registered name, AddCoins gets an
    // argument of kind None, and the Menu on "Doomed" is gone before the list is invoked.
    const ActionList list{{
        {menu, "Restart", {}},
        {menu, "AddCoins", {}},
        {doomed.AddComponent<Menu>(), "RestartLevel", {}},
        {menu, "RestartLevel", {}},
    }};
    world.Destroy(doomed);
    // Destruction completes at the end of a frame; without this step the doomed Menu would still
    // be there to call.
    world.Step();
    list.Invoke();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"RestartLevel"}));
    EXPECT_EQ(log.CountExactly("ACTIONS: [Canvas] Menu has no operation Restart"), 1);
    EXPECT_EQ(log.CountExactly("ACTIONS: [Canvas] AddCoins takes Int, given None"), 1);
    // One error for each of the first two rows and none for the vanished target.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Actions, AnAnimationMomentReachesEveryComponentOfTheEntityThatHasTheOperation) {
    Sound& sound = canvas.AddComponent<Sound>();
    // The result counts the components that had the operation: one Menu plus one Sound gives 2,
    // and an unknown name gives 0.
    EXPECT_EQ(InvokeOnComponents(canvas, "RestartLevel"), 2);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"RestartLevel"}));
    EXPECT_EQ(sound.restarts, 1);
    EXPECT_EQ(InvokeOnComponents(canvas, "NoSuchMoment"), 0);
}

TEST_F(Actions, RegisteredTypesAreFoundByTheirClassNameAndMadeByReflection) {
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<Menu>();
    const TypeDescriptor* type = registry.Find("Menu");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, &TypeInfo<Menu>::Descriptor());
    // Lookup is case-sensitive.
    EXPECT_EQ(registry.Find("menu"), nullptr);

    Component& made = world.CreateEntity("Made").AddComponent(*type);
    EXPECT_NE(dynamic_cast<Menu*>(&made), nullptr);
}

} // namespace
} // namespace sky::platform
