// Delivery rules of the EventBus: order, nested raises, listeners added and removed while a
// delivery is walking the list, duplicates, empty channels and separate event kinds.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/events/CameraEvent.h"
#include "platform/events/EventBus.h"
#include "platform/events/GameEvent.h"
#include "platform/events/LevelEvent.h"
#include "platform/events/PointsEvent.h"

namespace sky::platform {
namespace {

using Log = std::vector<std::string>;

// Writes "tag:EventName" for every GameEvent it hears, then runs its optional reaction.
class Recorder final : public EventListener<GameEvent> {
public:
    Recorder(std::string tag, Log& log) : tag_(std::move(tag)), log_(log) {}

    // The line is written before the reaction runs, so whatever a reaction raises appears after
    // its cause in the log.
    void OnEvent(const GameEvent& event) override {
        log_.push_back(tag_ + ":" + event.EventName);
        if (react) {
            react(event);
        }
    }

    std::function<void(const GameEvent&)> react;

private:
    std::string tag_;
    // Shared by all recorders, so the order of the lines is the order of calls across listeners.
    Log& log_;
};

class EventBusDelivery : public ::testing::Test {
protected:
    EventBus bus;
    // Declared before the recorders, which hold a reference to it.
    Log log;
    Recorder a{"a", log};
    Recorder b{"b", log};
    Recorder c{"c", log};
    Recorder d{"d", log};

    // Leaves d out: tests that need a fourth listener add it themselves, behind these three.
    void SubscribeAll() {
        bus.Subscribe(a);
        bus.Subscribe(b);
        bus.Subscribe(c);
    }
};

TEST_F(EventBusDelivery, NestedRaiseReachesAllItsListenersBeforeTheOuterDeliveryMovesOn) {
    // As the game does it: a section start makes the boss score refresh.
    SubscribeAll();
    b.react = [this](const GameEvent& event) {
        // The check on the name also ends the recursion, since b hears the nested event as well
        // and would otherwise raise it again without end.
        if (event.EventName == "SectionStart") {
            RaiseGameEvent(bus, "BossScore");
        }
    };

    RaiseGameEvent(bus, "SectionStart");

    // A raise is a plain call that returns after its last listener, so the whole nested delivery
    // sits between b's and c's turn in the outer one.
    const Log expected{"a:SectionStart", "b:SectionStart", "a:BossScore",
                       "b:BossScore",    "c:BossScore",    "c:SectionStart"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventBusDelivery, ListenerRemovingItselfDoesNotMakeTheNextOneBeSkipped) {
    SubscribeAll();
    // If the list closed up at once, b would slide into the place just visited and the walk would
    // go on to c.
    a.react = [this](const GameEvent&) { bus.Unsubscribe(a); };

    RaiseGameEvent(bus, "1");
    EXPECT_EQ(bus.ListenerCount<GameEvent>(), 2u) << "counts drop at once, not after the delivery";
    RaiseGameEvent(bus, "2");

    const Log expected{"a:1", "b:1", "c:1", "b:2", "c:2"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventBusDelivery, ListenerRemovedBeforeItsTurnIsNotCalled) {
    SubscribeAll();
    // Runs on the second raise too, when c is already gone. That repeat must do nothing.
    a.react = [this](const GameEvent&) { bus.Unsubscribe(c); };

    RaiseGameEvent(bus, "1");
    RaiseGameEvent(bus, "2");

    const Log expected{"a:1", "b:1", "a:2", "b:2"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventBusDelivery, ListenerRemovedInANestedDeliveryIsNotCalledByTheOuterOneEither) {
    // d sits behind the removed one: if the list closed up under the outer walk it would be
    // skipped or called twice.
    SubscribeAll();
    bus.Subscribe(d);
    a.react = [this](const GameEvent& event) {
        if (event.EventName == "Outer") {
            RaiseGameEvent(bus, "Inner");
        }
    };
    b.react = [this](const GameEvent& event) {
        if (event.EventName == "Inner") {
            bus.Unsubscribe(c);
        }
    };

    RaiseGameEvent(bus, "Outer");
    // c is removed two deliveries deep, while the outer walk still stands at a. Neither walk may
    // call it, and d must be heard exactly once in each.
    const Log expected{"a:Outer", "a:Inner", "b:Inner", "d:Inner", "b:Outer", "d:Outer"};
    EXPECT_EQ(log, expected);

    // Once every delivery has returned the list is whole again and keeps its order.
    log.clear();
    a.react = nullptr;
    b.react = nullptr;
    // Coming back counts as a new subscription, so c now stands behind d and does not get its old
    // place.
    bus.Subscribe(c);
    RaiseGameEvent(bus, "After");
    const Log after{"a:After", "b:After", "d:After", "c:After"};
    EXPECT_EQ(log, after);
}

TEST_F(EventBusDelivery, ListenerAddedDuringADeliveryIsFirstCalledByTheNextOne) {
    bus.Subscribe(a);
    bus.Subscribe(b);
    // The second raise subscribes c again; as it is already listed, it is still called only once.
    a.react = [this](const GameEvent&) { bus.Subscribe(c); };

    RaiseGameEvent(bus, "1");
    EXPECT_EQ(log, (Log{"a:1", "b:1"}));

    log.clear();
    RaiseGameEvent(bus, "2");
    EXPECT_EQ(log, (Log{"a:2", "b:2", "c:2"}));
}

TEST_F(EventBusDelivery, ListenerRemovedAndAddedBackDuringADeliveryMovesToTheEndAndIsCalledOnce) {
    SubscribeAll();
    // a has had its turn when b moves it to the end. Without the rule that additions wait for the
    // next delivery, the walk would reach it a second time.
    b.react = [this](const GameEvent&) {
        bus.Unsubscribe(a);
        bus.Subscribe(a);
    };

    RaiseGameEvent(bus, "1");
    EXPECT_EQ(log, (Log{"a:1", "b:1", "c:1"}));
    EXPECT_EQ(bus.ListenerCount<GameEvent>(), 3u);

    log.clear();
    // Needed for the last line of the check below: with the reaction in place b would move a again
    // during this raise, and a would miss it.
    b.react = nullptr;
    RaiseGameEvent(bus, "2");
    EXPECT_EQ(log, (Log{"b:2", "c:2", "a:2"}));
}

TEST_F(EventBusDelivery, DuplicateSubscribeKeepsTheFirstPositionAndOneUnsubscribeRemovesIt) {
    bus.Subscribe(a);
    bus.Subscribe(b);
    // Ignored, neither adding a second entry nor moving a behind b.
    bus.Subscribe(a);
    EXPECT_EQ(bus.ListenerCount<GameEvent>(), 2u);

    RaiseGameEvent(bus, "1");
    EXPECT_EQ(log, (Log{"a:1", "b:1"}));

    log.clear();
    bus.Unsubscribe(a);
    RaiseGameEvent(bus, "2");
    EXPECT_EQ(log, (Log{"b:2"}));
}

TEST_F(EventBusDelivery, EventsWithoutListenersAreDroppedAndUnknownUnsubscribesDoNothing) {
    // A kind nobody ever subscribed to, and one whose list has been emptied.
    bus.Raise(CameraEvent{CameraEventType::StopFollowing, {}});
    // The list has never held a listener at this point. Further down, b is removed from a list
    // that holds only a.
    bus.Unsubscribe(a);
    EXPECT_EQ(bus.ListenerCount<GameEvent>(), 0u);

    bus.Subscribe(a);
    bus.Unsubscribe(b);
    bus.Unsubscribe(a);
    RaiseGameEvent(bus, "Nobody");
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(bus.ListenerCount<GameEvent>(), 0u);
}

// Hears two kinds through two bases and records which overload ran.
class TwoKindListener final : public EventListener<PointsEvent>, public EventListener<LevelEvent> {
public:
    void OnEvent(const PointsEvent& event) override { points.push_back(event.Points); }
    void OnEvent(const LevelEvent& event) override {
        levelStarts += event.type == LevelEventType::LevelStart ? 1 : 0;
        characterWasNull = event.character.GetId().IsNull(); // Component is incomplete here
    }

    std::vector<int> points;
    int levelStarts = 0;
    // Starts as false, so the check on it passes only if the LevelEvent overload really ran.
    bool characterWasNull = false;
};

TEST_F(EventBusDelivery, EachKindReachesOnlyItsOwnListeners) {
    TwoKindListener both;
    // The kind has to be spelled out: the listener derives from two EventListener bases, so it
    // cannot be deduced from the argument.
    bus.Subscribe<PointsEvent>(both);
    bus.Subscribe<LevelEvent>(both);
    bus.Subscribe(a);

    bus.Raise(PointsEvent{PointsMethod::Add, 3});
    RaiseLevelStart(bus);
    EXPECT_EQ(both.points, (std::vector<int>{3}));
    EXPECT_EQ(both.levelStarts, 1);
    EXPECT_TRUE(both.characterWasNull);
    EXPECT_TRUE(log.empty()) << "a GameEvent listener heard another kind";

    // Leaving one kind keeps the other.
    bus.Unsubscribe<PointsEvent>(both);
    // Nobody hears points any more, so the 7 is dropped and the recorded list stays at {3}.
    bus.Raise(PointsEvent{PointsMethod::Set, 7});
    RaiseLevelStart(bus);
    RaiseGameEvent(bus, "GameOver");
    EXPECT_EQ(both.points, (std::vector<int>{3}));
    EXPECT_EQ(both.levelStarts, 2);
    EXPECT_EQ(bus.ListenerCount<PointsEvent>(), 0u);
    EXPECT_EQ(bus.ListenerCount<LevelEvent>(), 1u);
    EXPECT_EQ(log, (Log{"a:GameOver"}));
}

TEST_F(EventBusDelivery, ListenerEditingTheRaisersRecordDoesNotChangeWhatLaterListenersSee) {
    GameEvent raised{"CROWN", "Player", {1.0f, 2.0f, 3.0f}};
    std::vector<GameEvent> seen;
    // Edits the raiser's own object through the capture, in the middle of the delivery. b and c
    // come later and must still get the values as they were at the raise.
    a.react = [&](const GameEvent&) {
        raised.EventName = "Edited";
        raised.EventValue.clear();
        raised.EventPos = {};
    };
    // Copies the record, because the reference is not to be relied on after the call.
    b.react = [&](const GameEvent& event) { seen.push_back(event); };
    SubscribeAll();

    bus.Raise(raised);

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].EventName, "CROWN");
    EXPECT_EQ(seen[0].EventValue, "Player");
    EXPECT_EQ(seen[0].EventPos, (glm::vec3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(log, (Log{"a:CROWN", "b:CROWN", "c:CROWN"}));
}

} // namespace
} // namespace sky::platform
