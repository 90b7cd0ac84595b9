// The HUD's two icon rows: marks made at start-up from the levels already passed, the boss fight
// and game over raised on the third mark of their row, the rows' limits, and which level starts
// clear which row.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "flow/GameEvents.h"
#include "flow/LevelIndex.h"
#include "platform/core/Entity.h"
#include "platform/events/GameEvent.h"
#include "platform/ui/Image.h"
#include "support/TestWorld.h"
#include "ui/GuiHelper.h"

namespace sky::ui::test {
namespace {

using namespace platform;
namespace Events = flow::GameEvents;

constexpr Color White{1, 1, 1, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Red{1, 0, 0, 1};
constexpr Color Black{0, 0, 0, 1};

// Both rows with five icons each, every icon starting white; the helper asleep until Wake().
class Counters : public sky::testing::TestWorld {
protected:
    Counters() {
        flow::CurrentLevelIndex = 0;
        for (int i = 0; i < 5; ++i) {
            bossIcons[i] = &Icon(bossRow, "Boss");
            missedIcons[i] = &Icon(missedRow, "Missed");
        }
        helperEntity.SetActive(false);
        helper.panelCounts = bossRow.GetTransform();
        helper.panelMissed = missedRow.GetTransform();
    }
    ~Counters() override { flow::CurrentLevelIndex = 0; }

    void Wake(int levelsPassed) {
        flow::CurrentLevelIndex = levelsPassed;
        helperEntity.SetActive(true);
        StepFrames(1);
    }
    void Raise(std::string_view name) { RaiseGameEvent(world.Events(), name); }

    // How many icons of a row read `color`, counted from the first.
    static int Leading(const std::array<Image*, 5>& icons, Color color) {
        int count = 0;
        while (count < 5 && icons[count]->color == color) {
            ++count;
        }
        return count;
    }

    Entity& bossRow = world.CreateEntity("BossCount");
    Entity& missedRow = world.CreateEntity("Missed");
    std::array<Image*, 5> bossIcons{};
    std::array<Image*, 5> missedIcons{};
    Entity& helperEntity = world.CreateEntity("Counters");
    GuiHelper& helper = helperEntity.AddComponent<GuiHelper>();

private:
    static Image& Icon(Entity& row, const char* name) {
        Image& image = row.CreateChild(name).AddComponent<Image>();
        image.color = White;
        return image;
    }
};

struct StartUpCase {
    int levelsPassed;
    int marked;
    int bossFights;
};

class CountersAtStartUp : public Counters, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(CountersAtStartUp, MarkTheLevelsAlreadyWonInTheGroupOfFour) {
    const StartUpCase c = GetParam();
    Wake(c.levelsPassed);
    EXPECT_EQ(Leading(bossIcons, Green), c.marked);
    EXPECT_EQ(helper.bossIconIndexToChange, c.marked);
    EXPECT_EQ(events.Count(Events::BOSSFIGHT), c.bossFights);
}

// Passed levels, icons marked, boss fights raised; a negative count keeps its sign and marks none.
INSTANTIATE_TEST_SUITE_P(LevelsPassed, CountersAtStartUp,
                         ::testing::Values(StartUpCase{6, 2, 0}, StartUpCase{7, 3, 1}, StartUpCase{4, 0, 0},
                                           StartUpCase{0, 0, 0}, StartUpCase{-3, 0, 0}));

TEST_F(Counters, WinsMarkTheBossRowUpToFiveAndALevelStartClearsItOnlyOnceTheGroupIsUsedUp) {
    Wake(0);
    Raise(Events::SectionCompleted);
    Raise(Events::SectionCompleted);
    EXPECT_EQ(events.Count(Events::BOSSFIGHT), 0);
    Raise(Events::SectionCompleted);
    EXPECT_EQ(events.Count(Events::BOSSFIGHT), 1) << "the third win of a group";

    Raise(Events::SectionStart);
    EXPECT_EQ(Leading(bossIcons, Green), 3) << "the fourth level is played with three marks";

    Raise(Events::SectionCompleted);
    Raise(Events::SectionCompleted);
    Raise(Events::SectionCompleted);
    EXPECT_EQ(Leading(bossIcons, Green), 5) << "a sixth mark is past the row's limit";
    EXPECT_EQ(helper.bossIconIndexToChange, 5);
    EXPECT_EQ(events.Count(Events::BOSSFIGHT), 1);

    Raise(Events::SectionStart);
    EXPECT_EQ(Leading(bossIcons, White), 5);
    EXPECT_EQ(helper.bossIconIndexToChange, 0);
}

TEST_F(Counters, ThirdMissIsGameOverAFourthMarksQuietlyAFifthDoesNothing) {
    Wake(0);
    for (int miss = 1; miss <= 5; ++miss) {
        Raise(Events::MissedKnife);
        const int marked = std::min(miss, 4);
        EXPECT_EQ(Leading(missedIcons, Red), marked) << "miss " << miss;
        EXPECT_EQ(events.Count(Events::GameOver), miss >= 3 ? 1 : 0) << "miss " << miss;
    }
    EXPECT_EQ(missedIcons[4]->color, White) << "the fifth icon is never marked";

    Raise(Events::SectionStart);
    EXPECT_EQ(Leading(missedIcons, Black), 5) << "every level start clears the missed row";
    EXPECT_EQ(helper.missedIconIndexToChange, 0);
}

// A knife thrown just before the level was decided can land in the water just after it.
TEST_F(Counters, AThirdMissAfterTheLevelIsDecidedMarksItsIconButDecidesNothing) {
    Wake(0);
    for (const std::string_view decision : {Events::SectionCompleted, Events::GameOver}) {
        SCOPED_TRACE(decision);
        Raise(Events::SectionStart);
        events.Clear();
        Raise(Events::MissedKnife);
        Raise(Events::MissedKnife);
        Raise(decision);
        Raise(Events::MissedKnife);
        EXPECT_EQ(Leading(missedIcons, Red), 3);
        EXPECT_EQ(events.Count(Events::GameOver), decision == Events::GameOver ? 1 : 0)
            << "only the decision itself";
    }

    Raise(Events::SectionStart);
    events.Clear();
    for (int miss = 0; miss < 3; ++miss) {
        Raise(Events::MissedKnife);
    }
    EXPECT_EQ(events.Count(Events::GameOver), 1) << "the next level can be lost by misses again";
}

TEST_F(Counters, MarkedIconsPunchAndSettleBackToTheirScale) {
    Wake(0);
    Transform& icon = bossIcons[0]->GetTransform();
    Raise(Events::SectionCompleted);
    StepFrames(3);
    EXPECT_NE(icon.GetLocalScale(), glm::vec3(1.0f)) << "mid-punch";
    StepSeconds(0.3);
    EXPECT_EQ(icon.GetLocalScale(), glm::vec3(1.0f));
}

TEST_F(Counters, RowsShorterThanTheirMarksStillCountAndSignal) {
    // Two icons only: the third mark has no icon to colour, but it is still the boss fight.
    for (std::size_t i = 2; i < bossRow.GetChildCount(); ++i) {
        world.Destroy(bossRow.GetChild(i));
    }
    StepFrames(1);
    ASSERT_EQ(bossRow.GetChildCount(), 2u);
    Wake(7);
    EXPECT_EQ(helper.bossIconIndexToChange, 3);
    EXPECT_EQ(events.Count(Events::BOSSFIGHT), 1);
}

} // namespace
} // namespace sky::ui::test
