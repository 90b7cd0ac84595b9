// Components on the event bus: they hear events only while active and enabled.
#include <gtest/gtest.h>

#include "flow/GameEvents.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;
namespace names = flow::GameEvents;

// Listeners append "entity event" lines to this shared list, and the tests compare it to see who
// heard what and in which order. Listener subscribes when it is enabled; Relay also raises a
// second event from inside its handler. Events are raised on the world's own bus, and the fixture
// empties the list first because it outlives a single test.
std::vector<std::string> heard;

class Listener : public Component, public EventListener<GameEvent> {
public:
    // Nothing here unsubscribes: the tests rely on that happening when the component is disabled,
    // deactivated or destroyed. Reactivation runs this again, and the single "L CHECKPOS" shows
    // that it leaves one subscription, not two.
    void OnEnable() override { Subscribe<GameEvent>(*this); }
    void OnEvent(const GameEvent& event) override { heard.push_back(GetName() + " " + event.EventName); }
};

// Answers "SectionStart" with "BossScore", the way the game manager does.
class Relay : public Listener {
public:
    // Notes the event before answering, so "Manager SectionStart" precedes the lines of the nested
    // raise. The relay hears its own BossScore too; the name check keeps that from raising again.
    void OnEvent(const GameEvent& event) override {
        Listener::OnEvent(event);
        if (event.EventName == names::SectionStart) {
            RaiseGameEvent(GetWorld().Events(), names::BossScore);
        }
    }
};

class ComponentEvents : public TestWorld {
protected:
    ComponentEvents() { heard.clear(); }
    void Raise(std::string_view name) { RaiseGameEvent(world.Events(), name); }
};

TEST_F(ComponentEvents, AnInactiveEntityHearsNothingUntilItIsActiveAgain) {
    Entity& entity = world.CreateEntity("L");
    entity.AddComponent<Listener>();
    entity.SetActive(false);
    Raise(names::CHECKPOS);
    EXPECT_TRUE(heard.empty());

    entity.SetActive(true);
    Raise(names::CHECKPOS);
    EXPECT_EQ(heard, (std::vector<std::string>{"L CHECKPOS"}));
}

TEST_F(ComponentEvents, ADisabledOrDestroyedComponentNoLongerListens) {
    Listener& disabled = world.CreateEntity("Disabled").AddComponent<Listener>();
    Entity& doomed = world.CreateEntity("Doomed");
    doomed.AddComponent<Listener>();
    disabled.SetEnabled(false);
    world.Destroy(doomed);
    // Lets the destruction complete, so that the listener count below no longer includes the
    // doomed component.
    world.Step();
    Raise(names::CHECKPOS);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(world.Events().ListenerCount<GameEvent>(), 1u) << "only the test's recorder is left";
}

TEST_F(ComponentEvents, ARaiseFromAHandlerReachesEveryoneBeforeTheOuterDeliveryMovesOn) {
    world.CreateEntity("First").AddComponent<Listener>();
    world.CreateEntity("Manager").AddComponent<Relay>();
    world.CreateEntity("Last").AddComponent<Listener>();
    Raise(names::SectionStart);
    // Delivery is nested, not queued: "Last" hears BossScore before the SectionStart that caused
    // it. The recorder, in contrast, has the two in the order they were raised.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"First SectionStart", "Manager SectionStart", "First BossScore",
                                        "Manager BossScore", "Last BossScore", "Last SectionStart"}));
    EXPECT_EQ(events.Sequence(), (std::vector<std::string>{"SectionStart", "BossScore"}));
}

} // namespace
} // namespace sky::platform
