// The game's event vocabulary: names travel byte-exact through the bus, near misses match
// nothing, and the catalogue holds each name once.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "flow/GameEvents.h"
#include "platform/events/EventBus.h"
#include "platform/events/GameEvent.h"

namespace sky::platform {
namespace {

namespace GameEvents = sky::flow::GameEvents;

// Counts the events whose name is exactly the one it waits for, as the game's listeners do.
class SectionStartCounter final : public EventListener<GameEvent> {
public:
    void OnEvent(const GameEvent& event) override {
        lastName = event.EventName;
        if (event.EventName == GameEvents::SectionStart) {
            ++heard;
        }
    }
    std::string lastName;
    int heard = 0;
};

TEST(GameEvents, NearMissNamesReachListenersUnchangedAndMatchNothing) {
    EventBus bus;
    SectionStartCounter listener;
    bus.Subscribe(listener);

    const std::vector<std::string> nearMisses{
        "sectionstart",
        "SECTIONSTART",
        "SectionStart ",
        " SectionStart",
        "Sectionstart",
        "SectionStar",
        "SectionStarts",
        std::string("SectionStart\0", 13),
        "",
    };
    for (const std::string& name : nearMisses) {
        SCOPED_TRACE("name \"" + name + "\" (" + std::to_string(name.size()) + " bytes)");
        RaiseGameEvent(bus, name);
        EXPECT_EQ(listener.lastName, name) << "the bus must not trim or fold names";
        EXPECT_EQ(listener.heard, 0);
    }

    RaiseGameEvent(bus, GameEvents::SectionStart, GameEvents::RESTART);
    EXPECT_EQ(listener.heard, 1);
}

TEST(GameEvents, CatalogueHoldsEachNameOnceAndNoValueConstant) {
    std::set<std::string_view> names;
    for (const std::string_view name : GameEvents::All) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
    }
    // A value spelled like an event name would fire listeners it was never meant for.
    EXPECT_EQ(names.count(GameEvents::RESTART), 0u);
    EXPECT_EQ(names.count(GameEvents::PlayerName), 0u);
}

} // namespace
} // namespace sky::platform
