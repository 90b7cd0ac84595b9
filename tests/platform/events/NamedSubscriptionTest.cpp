// Subscriptions to one event name: a member function hears only the events of its name, in the
// place its subscription took among all the subscriptions of the kind, by the bus's usual rules;
// a component's named subscriptions follow its activation like its listeners do.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/events/EventBus.h"
#include "platform/events/GameEvent.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using Log = std::vector<std::string>;

// Hears every GameEvent.
class Everything final : public EventListener<GameEvent> {
public:
    explicit Everything(Log& log) : log_(log) {}
    void OnEvent(const GameEvent& event) override { log_.push_back("all:" + event.EventName); }

private:
    Log& log_;
};

// Subscribed by name; the handlers log and then run the test's reaction.
class Handlers {
public:
    Handlers(std::string tag, Log& log) : tag_(std::move(tag)), log_(log) {}
    void WithRecord(const GameEvent& event) {
        log_.push_back(tag_ + ":" + event.EventName +
                       (event.EventValue.empty() ? "" : "=" + event.EventValue));
        if (react) {
            react();
        }
    }
    void WithNothing() { log_.push_back(tag_ + ":-"); }

    std::function<void()> react;

private:
    std::string tag_;
    Log& log_;
};

class NamedSubscription : public ::testing::Test {
protected:
    Subscription On(std::string_view name, Handlers& handlers) {
        return bus.Subscribe<GameEvent, &Handlers::WithRecord>(name, handlers);
    }

    EventBus bus;
    Log log;
    Everything all{log};
    Handlers a{"a", log};
    Handlers b{"b", log};
};

TEST_F(NamedSubscription, HearsOnlyItsNameInTheOrderSubscriptionsWereMadeAmongWholeKindOnes) {
    On("CROWN", a);
    bus.Subscribe(all);
    bus.Subscribe<GameEvent, &Handlers::WithNothing>("CROWN", b);
    On("CHECKPOS", b);
    RaiseGameEvent(bus, "CROWN", "Player");
    RaiseGameEvent(bus, "CHECKPOS");
    RaiseGameEvent(bus, "RESETCAM");
    EXPECT_EQ(log, (Log{"a:CROWN=Player", "all:CROWN", "b:-", "all:CHECKPOS", "b:CHECKPOS", "all:RESETCAM"}));
    EXPECT_EQ(bus.ListenerCount<GameEvent>(), 4u);
}

TEST_F(NamedSubscription, KeepsTheBusRulesForNestingAndForChangesMidDelivery) {
    Handlers c{"c", log};
    Handlers late{"late", log};
    On("SectionStart", a);
    On("SectionStart", b);
    On("BossScore", b);
    On("SectionStart", c);
    const Subscription cOnStart = On("SectionStart", c);
    EXPECT_EQ(bus.ListenerCount<GameEvent>(), 4u) << "subscribing twice keeps the first one";

    // a answers with a nested raise and ends c's subscription; b subscribes a latecomer.
    a.react = [&] {
        a.react = nullptr;
        RaiseGameEvent(bus, "BossScore");
        bus.Unsubscribe(cOnStart);
    };
    b.react = [&] {
        b.react = nullptr;
        On("SectionStart", late);
    };
    RaiseGameEvent(bus, "SectionStart");
    EXPECT_EQ(log, (Log{"a:SectionStart", "b:BossScore", "b:SectionStart"}));

    log.clear();
    RaiseGameEvent(bus, "SectionStart");
    EXPECT_EQ(log, (Log{"a:SectionStart", "b:SectionStart", "late:SectionStart"}));

    log.clear();
    bus.Unsubscribe(cOnStart);
    bus.Unsubscribe(Subscription{});
    bus.Unsubscribe<GameEvent, &Handlers::WithRecord>("SectionStart", a);
    bus.Unsubscribe<GameEvent, &Handlers::WithRecord>("CROWN", b); // never made: nothing happens
    RaiseGameEvent(bus, "SectionStart");
    EXPECT_EQ(log, (Log{"b:SectionStart", "late:SectionStart"}));
    EXPECT_EQ(bus.ListenerCount<GameEvent>(), 3u);
}

std::vector<std::string> heard;

// Subscribes two names in OnEnable, the way the game's components do.
class Zone : public Component {
public:
    void OnEnable() override {
        Subscribe<&Zone::OnStart>("SectionStart");
        Subscribe<&Zone::OnDone>("SECTIONDONE");
    }

private:
    void OnStart() { heard.push_back(GetName() + " start"); }
    void OnDone(const GameEvent& event) { heard.push_back(GetName() + " done " + event.EventValue); }
};

class NamedComponentSubscription : public testing::TestWorld {
protected:
    NamedComponentSubscription() { heard.clear(); }
};

TEST_F(NamedComponentSubscription, EndWhenTheComponentIsDisabledAndComeBackWhenItIsEnabled) {
    Zone& first = world.CreateEntity("First").AddComponent<Zone>();
    Entity& second = world.CreateEntity("Second");
    second.AddComponent<Zone>();
    const std::size_t recorderOnly = 1;
    EXPECT_EQ(world.Events().ListenerCount<GameEvent>(), recorderOnly + 4);

    first.SetEnabled(false);
    RaiseGameEvent(world.Events(), "SectionStart");
    first.SetEnabled(true); // now subscribed after Second
    RaiseGameEvent(world.Events(), "SECTIONDONE", "Player");
    second.SetActive(false);
    RaiseGameEvent(world.Events(), "SectionStart");
    EXPECT_EQ(heard, (std::vector<std::string>{"Second start", "Second done Player", "First done Player",
                                               "First start"}));

    world.Destroy(first.GetEntity());
    world.Step();
    EXPECT_EQ(world.Events().ListenerCount<GameEvent>(), recorderOnly);
}

} // namespace
} // namespace sky::platform
