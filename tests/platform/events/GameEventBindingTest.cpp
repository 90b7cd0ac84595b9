// GameEventBinding: a named game event runs its actions with the argument each operation takes,
// read from the event's value, a described field or a stored setting, at once or later; other
// names and values, and an inactive binding, run nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/TypeInfo.h"
#include "platform/events/GameEventBinding.h"
#include "platform/settings/Settings.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

// Writes down every call it gets, with its argument as text.
class BindingRecorder : public Component {
public:
    // Read by name through the description below. The expected "Int 7" and "Int 8" come from this
    // value plus the offset.
    int counter = 7;
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void TakeInt(int v) { calls.push_back("Int " + std::to_string(v)); }
    // std::to_string writes six decimals, so 3 becomes "3.000000".
    void TakeFloat(float v) { calls.push_back("Float " + std::to_string(v)); }
    void TakeText(std::string v) { calls.push_back("Text " + v); }
    void TakeFlag(bool v) { calls.push_back(v ? "Flag true" : "Flag false"); }

    // Bindings find fields and operations by these strings alone. A name changed here has to
    // change in the tests as well.
    static void Describe(TypeInfo<BindingRecorder>& t) {
        t.Field("counter", &BindingRecorder::counter);
        t.Operation("Ping", &BindingRecorder::Ping);
        t.Operation("TakeInt", &BindingRecorder::TakeInt);
        t.Operation("TakeFloat", &BindingRecorder::TakeFloat);
        t.Operation("TakeText", &BindingRecorder::TakeText);
        t.Operation("TakeFlag", &BindingRecorder::TakeFlag);
    }
};

class Bindings : public testing::TestWorld {
protected:
    // The entity starts out inactive so that a test can fill in the binding first; Bind switches
    // it on.
    Bindings() { bindingEntity.SetActive(false); }

    // Appends to the actions already there and then activates the entity, so the binding's other
    // fields should be set before this call. An empty list only activates.
    void Bind(const std::vector<const char*>& operations) {
        for (const char* operation : operations) {
            Action action;
            action.target = Ref<Object>(recorder);
            action.operation = operation;
            binding.actions.actions.push_back(action);
        }
        bindingEntity.SetActive(true);
    }
    void Raise(const char* name, const char* value = "") { world.Events().Raise(GameEvent{name, value, {}}); }

    BindingRecorder& recorder = world.CreateEntity("Target").AddComponent<BindingRecorder>();
    Entity& bindingEntity = world.CreateEntity("Binding");
    // The initialisers run in the order of declaration, so the entity has to stand above its
    // component.
    GameEventBinding& binding = bindingEntity.AddComponent<GameEventBinding>();
};

TEST_F(Bindings, TheEventsValueBecomesEachOperationsArgument) {
    binding.eventName = "Hit";
    binding.argumentFrom = BindingArgument::EventValue;
    Bind({"Ping", "TakeInt", "TakeFloat", "TakeText", "TakeFlag"});
    Raise("Hit", "3");
    // One text feeds every parameter type, and the calls come in the order of the actions. Ping
    // takes no argument and simply runs; "3" counts as true for a flag.
    EXPECT_EQ(recorder.calls,
              (std::vector<std::string>{"Ping", "Int 3", "Float 3.000000", "Text 3", "Flag true"}));
}

TEST_F(Bindings, OnlyItsOwnNameAndValueRunIt) {
    binding.eventName = "LASTHOLE";
    // Narrows the binding to one value. The other tests leave this field alone, and their bindings
    // run on whatever value is raised.
    binding.eventValue = "Player";
    Bind({"Ping"});
    Raise("LASTHOLE", "Rival");
    // Names are compared with their case.
    Raise("lasthole", "Player");
    Raise("Other", "Player");
    EXPECT_TRUE(recorder.calls.empty());
    Raise("LASTHOLE", "Player");
    EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST_F(Bindings, AFieldOrASettingIsReadWhenTheEventArrivesWithTheOffsetAdded) {
    struct Case {
        BindingArgument from;
        int offset;
        const char* expected;
    };
    // With the offset of 1 this gives the expected "Int 5".
    world.GetSettings().SetInt("MaxPassedLevel", 4);
    for (const Case c : {Case{BindingArgument::Field, 0, "Int 7"}, Case{BindingArgument::Field, 1, "Int 8"},
                         Case{BindingArgument::Setting, 1, "Int 5"}}) {
        SCOPED_TRACE(c.expected);
        recorder.calls.clear();
        // The same binding serves all cases. Bind appends, so without clearing the list the second
        // case would call TakeInt twice.
        bindingEntity.SetActive(false);
        binding.actions.actions.clear();
        binding.eventName = "Go";
        binding.argumentFrom = c.from;
        // Both the field and the setting are filled in for each case, and only argumentFrom
        // decides which of them is read.
        binding.source = Ref<Component>(recorder);
        binding.sourceField = "counter";
        binding.settingKey = "MaxPassedLevel";
        binding.offset = c.offset;
        Bind({"TakeInt"});
        Raise("Go");
        EXPECT_EQ(recorder.calls, std::vector<std::string>{c.expected});
    }
}

TEST_F(Bindings, TheOwnArgumentStaysWhenTheBindingPassesNone) {
    binding.eventName = "Go";
    Bind({});
    Action action;
    action.target = Ref<Object>(recorder);
    action.operation = "TakeInt";
    action.argument.kind = ArgumentKind::Int;
    action.argument.intValue = 42;
    // Added after activation and still run: the actions are looked up when the event arrives. The
    // argument is the action's own 42, not the event's "3".
    binding.actions.actions.push_back(action);
    Raise("Go", "3");
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"Int 42"});
}

TEST_F(Bindings, AValueThatIsNoNumberSkipsOnlyTheOperationsThatNeedOne) {
    binding.eventName = "Go";
    binding.argumentFrom = BindingArgument::EventValue;
    // The operation that fails comes first, so the test also shows that the run goes on to the
    // next one.
    Bind({"TakeInt", "TakeText"});
    Raise("Go", "RESTART");
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"Text RESTART"});
    EXPECT_TRUE(log.Contains("\"RESTART\" is no number for TakeInt"));
}

TEST_F(Bindings, AMissingFieldIsReportedAndRunsNothing) {
    binding.eventName = "Go";
    binding.argumentFrom = BindingArgument::Field;
    binding.source = Ref<Component>(recorder);
    binding.sourceField = "nothing";
    Bind({"Ping"});
    Raise("Go");
    // Ping needs no argument, yet it does not run either: a source that cannot be read stops the
    // whole binding, unlike a value that does not convert.
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(log.Contains("no field \"nothing\""));
}

TEST_F(Bindings, ADelayRunsTheActionsLaterWithTheValueReadAtTheEvent) {
    binding.eventName = "Go";
    binding.delay = 0.5f;
    binding.argumentFrom = BindingArgument::Field;
    binding.source = Ref<Component>(recorder);
    binding.sourceField = "counter";
    Bind({"TakeInt"});
    Raise("Go");
    // Changed after the event but before the actions run. The result has to be the 7 read at the
    // event.
    recorder.counter = 99;
    // Half a second is 30 frames of 1/60 s, so after 29 nothing may have run.
    StepFrames(29);
    EXPECT_TRUE(recorder.calls.empty());
    StepFrames(1);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"Int 7"});
}

TEST_F(Bindings, RunAtStartRunsTheActionsOnceBeforeTheFirstFrame) {
    world.GetSettings().SetInt("MyCoins", 40);
    binding.eventName = "SectionCompleted";
    // The named event is never raised in this test, so this flag alone accounts for the call.
    binding.runAtStart = true;
    binding.argumentFrom = BindingArgument::Setting;
    binding.settingKey = "MyCoins";
    Bind({"TakeInt"});
    // Activation by itself runs nothing; the actions wait for the world to step.
    EXPECT_TRUE(recorder.calls.empty());
    // Three frames instead of one, to show that the run is not repeated.
    StepFrames(3);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"Int 40"});
}

TEST_F(Bindings, AnInactiveBindingHearsNothing) {
    binding.eventName = "Go";
    Bind({"Ping"});
    bindingEntity.SetActive(false);
    Raise("Go");
    EXPECT_TRUE(recorder.calls.empty());
    bindingEntity.SetActive(true);
    Raise("Go");
    // One call, from the second raise. The event raised while inactive is lost and not delivered
    // on activation.
    EXPECT_EQ(recorder.calls.size(), 1u);
}

} // namespace
} // namespace sky::platform
