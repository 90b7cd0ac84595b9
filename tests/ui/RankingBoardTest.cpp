// The ranking board over a handful of throwers (an entity with a Character and a name label):
// the order by world z with ties in the order the throwers were found, the rows' texts and
// colours, the one-frame wait after each of its three events, one "CROWN" per pass, more throwers
// than rows, and throwers that were not active when the board started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameEvents.h"
#include "platform/core/Entity.h"
#include "platform/events/GameEvent.h"
#include "platform/kit/Character.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldText.h"
#include "support/TestWorld.h"
#include "ui/PlayerUIMgr.h"
#include "ui/RankingManager.h"

namespace sky::ui {
namespace {

using namespace platform;
namespace Events = flow::GameEvents;

// Four different channel values, none of them the white, green or yellow used elsewhere, so a
// swapped channel or a colour left at another setting shows up in the comparison.
const Color Back{0.2f, 0.3f, 0.4f, 0.5f};
// What a row shows before the board writes it.
const std::string Unwritten = "-";

// The order of calls matters: the throwers first, then Board, which gathers them at its start,
// then an event and one frame. After that Rows gives the texts from top to bottom and Crowns the
// names announced.
class RankingBoard : public testing::TestWorld {
protected:
    // A thrower named `name` at world z, its label showing "<name>'s label".
    Entity& Thrower(const std::string& name, float z, const char* tag = "Untagged") {
        Entity& thrower = world.CreateEntity(name);
        thrower.SetTag(tag);
        thrower.GetTransform().SetPosition({0.0f, 0.0f, z});
        thrower.AddComponent<Character>();
        WorldText& label = thrower.CreateChild("NameLabel").AddComponent<WorldText>();
        // The label differs from the entity's name on purpose. Rows show the label while the crown
        // carries the entity's name, and a mix-up of the two would not be noticed if they were
        // equal.
        label.text = name + "'s label";
        PlayerUIMgr& names = thrower.AddComponent<PlayerUIMgr>();
        names.NamePlayerTMP = label;
        // Keeps the text given above; with a random name the label would be overwritten at the
        // component's start.
        names.SetRandomName = false;
        return thrower;
    }

    // The board with `rows` rows, its Start run (it finds the throwers then).
    RankingManager& Board(int rows) {
        Entity& entity = world.CreateEntity("RankingBoard");
        RankingManager& board = entity.AddComponent<RankingManager>();
        board.RankBackColor = Back;
        for (int i = 0; i < rows; ++i) {
            Entity& row = entity.CreateChild("Rank" + std::to_string(i + 1));
            // Pushed in step with txtRanks, so backgrounds[i] lies behind the text of row i. This
            // holds for one board per test; a second one would add its rows after those of the
            // first.
            backgrounds.push_back(&row.AddComponent<Image>());
            Text& text = row.CreateChild("Name").AddComponent<Text>();
            // Through a std::string: GCC 12 warns falsely (-Wrestrict) on assigning the literal.
            text.text = Unwritten;
            board.txtRanks.emplace_back(text);
        }
        // The board's Start runs in this frame. Events recorded up to then are dropped, so the
        // tests count only the crowns raised by their own events.
        StepFrames(1);
        events.Clear();
        return board;
    }

    [[nodiscard]] std::string Rows(const RankingManager& board) const {
        std::string rows;
        for (const Ref<Text>& text : board.txtRanks) {
            // The separator goes in front of each text except the first, giving "A | B" with none
            // at the end. Rows not yet written show up as "-".
            rows += (rows.empty() ? "" : " | ") + text->text;
        }
        return rows;
    }

    [[nodiscard]] std::vector<std::string> Crowns() const {
        std::vector<std::string> crowns;
        for (const GameEvent& event : events.GameEvents()) {
            // Keeps the crowns in the order they were raised, one entry for each event, so the
            // tests can check their number as well as the leader.
            if (event.EventName == Events::CROWN) {
                crowns.push_back(event.EventValue);
            }
        }
        return crowns;
    }

    void Raise(std::string_view name) { RaiseGameEvent(world.Events(), name); }

    std::vector<Image*> backgrounds;
};

TEST_F(RankingBoard, OrdersByWorldZLargestFirstKeepingTiesInTheOrderFoundAndCrownsTheLeader) {
    // A and C stand level at 25 and A was made first, so A must stay ahead of C. A sort that does
    // not keep the order of equal entries could swap them.
    Thrower("A", 25.0f);
    Thrower("B", 10.0f);
    Thrower("C", 25.0f);
    RankingManager& board = Board(3);
    ASSERT_EQ(board.AllOponents.size(), 3u);

    for (const std::string_view event : {Events::SectionStart, Events::CHECKPOS, Events::LASTHOLE}) {
        SCOPED_TRACE(event);
        events.Clear();
        Raise(event);
        StepFrames(1);
        EXPECT_EQ(Rows(board), "A's label | C's label | B's label");
        // The whole ranking is repeated once for each thrower, and each pass announces the leader:
        // three throwers, three times "A". The list is emptied before each event, so the rounds do
        // not add up.
        EXPECT_EQ(Crowns(), (std::vector<std::string>{"A", "A", "A"})) << "one pass per thrower";
    }
}

TEST_F(RankingBoard, ThePlayersRowIsYellowOnGreenAndEveryOtherWhiteOnTheBackColour) {
    Thrower("Player", 40.0f, "Player");
    Thrower("Lefty", 30.0f);
    Thrower("Righty", 20.0f);
    RankingManager& board = Board(3);
    Raise(Events::SectionStart);
    StepFrames(1);

    ASSERT_EQ(Rows(board), "Player's label | Lefty's label | Righty's label");
    // The player's yellow is given in parts of 255: 235 / 255 = 0.92156863 and 4 / 255 =
    // 0.015686275. The comparison is exact, so shorter decimals would not match.
    EXPECT_EQ(board.txtRanks[0]->color, (Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}));
    EXPECT_EQ(backgrounds[0]->color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    for (int row = 1; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(board.txtRanks[row]->color, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
        EXPECT_EQ(backgrounds[row]->color, Back);
    }
    EXPECT_EQ(Crowns().front(), "Player") << "the crown names the entity, not its label";
}

TEST_F(RankingBoard, ACheckRanksByWhereTheThrowersStandOneFrameAfterTheEvent) {
    Thrower("Player", 10.0f, "Player");
    Entity& rival = Thrower("Rival", 5.0f);
    RankingManager& board = Board(2);

    // At this moment the player leads with 10 against 5. The rival moves to 30 before the frame is
    // stepped and comes out first, so the positions are read when the delayed check runs and not
    // when the event arrives.
    Raise(Events::CHECKPOS);
    EXPECT_TRUE(Crowns().empty()) << "nothing in the frame of the event";
    // The rival moves on in the same frame, after the event.
    rival.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    StepFrames(1);
    EXPECT_EQ(Rows(board), "Rival's label | Player's label");
    EXPECT_EQ(Crowns().front(), "Rival");
    EXPECT_EQ(board.txtRanks[1]->color, RankingManager::PlayerTextColor)
        << "the highlight follows the player";
    EXPECT_EQ(backgrounds[0]->color, Back);
}

TEST_F(RankingBoard, FourThrowersRaiseFourCrownsPerCheckAndAFifthBeyondTheRowsIsLeftOut) {
    const char* names[] = {"Player", "Lefty", "Righty", "Rival", "Fifth"};
    for (int i = 0; i < 5; ++i) {
        // The positions fall from 50 to 10 in steps of 10, so the throwers rank in the order of
        // the list and "Fifth" is the one without a row.
        Thrower(names[i], 50.0f - 10.0f * static_cast<float>(i));
    }
    RankingManager& board = Board(4);
    Raise(Events::SectionStart);
    StepFrames(1);
    EXPECT_EQ(Rows(board), "Player's label | Lefty's label | Righty's label | Rival's label");
    // Rows and passes are counted apart: the fifth thrower is not shown, but still causes a pass
    // and with it a crown.
    EXPECT_EQ(Crowns(), std::vector<std::string>(5, "Player")) << "one pass per thrower, five of them";

    world.Find("Fifth")->SetActive(false);
    world.Destroy(*world.Find("Fifth"));
    StepFrames(1);
    // Cleared after the frame that follows the removal, so the four crowns counted below come from
    // LASTHOLE alone.
    events.Clear();
    Raise(Events::LASTHOLE);
    StepFrames(1);
    EXPECT_EQ(Crowns(), std::vector<std::string>(4, "Player")) << "four throwers, four crowns";
}

TEST_F(RankingBoard, AThrowerInactiveWhenTheBoardStartsIsNeverRanked) {
    Thrower("Player", 10.0f, "Player");
    // At 99 this thrower would lead if it were ranked, so a board that looked for throwers again
    // at the event would fail both checks below.
    Entity& late = Thrower("Late", 99.0f);
    late.SetActive(false);
    RankingManager& board = Board(2);
    // Switched on after Board has stepped the starting frame. The list was made by then, so the
    // second row keeps its "-" and only one crown is raised, for the one thrower known.
    late.SetActive(true);

    Raise(Events::SectionStart);
    StepFrames(1);
    EXPECT_EQ(Rows(board), "Player's label | -");
    EXPECT_EQ(Crowns(), (std::vector<std::string>{"Player"}));
}

TEST_F(RankingBoard, EventsInOneFrameEachRunTheirCheckInTheNext) {
    Thrower("Player", 10.0f, "Player");
    Thrower("Rival", 5.0f);
    Board(2);
    Raise(Events::CHECKPOS);
    Raise(Events::CHECKPOS);
    StepFrames(1);
    // Two events with two throwers each: 2 x 2 = 4. Neither event replaces the other's waiting
    // check, and the next frame adds nothing, so each check runs once.
    EXPECT_EQ(Crowns().size(), 4u);
    StepFrames(1);
    EXPECT_EQ(Crowns().size(), 4u) << "and nothing after";
}

} // namespace
} // namespace sky::ui
