// What the HUD writes: score texts counted up with scrambled digits, the level's target score,
// the level names, the score bar and its "current / max" text, and the padded point total.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>

#include "HudFixture.h"
#include "platform/events/PointsEvent.h"
#include "platform/kit/PointsManager.h"
#include "platform/tween/TweenSystem.h"

namespace sky::ui::test {
namespace {

// The characters are taken as unsigned because isdigit() is undefined for negative values. An
// empty text passes as well, so the length is checked separately before this is used.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

using HudTexts = HudFixture;

TEST_F(HudTexts, ScoreTextsCountUpWithScrambledDigitsAndLandOnTheScoreAfterHalfASecond) {
    Begin();
    const struct {
        const char* name;
        std::function<void(const std::string&)> set;
        WorldText& text;
    } rows[] = {
        {"player", [this](const std::string& s) { gui.SetPlayerScore(s); }, playerScore},
        {"enemy", [this](const std::string& s) { gui.SetEnemyScore(s); }, enemyScore},
    };
    // Six different digits, so a piece written in the wrong place cannot look right.
    const std::string target = "987654";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.set(target);
        EXPECT_EQ(row.text.text, "0") << "nothing is written before the tweens run";
        int scrambledFrames = 0;
        for (int frame = 1; frame < 30; ++frame) {
            StepFrames(1);
            // The text has its full length from the first frame; only its digits are still
            // changing.
            ASSERT_EQ(row.text.text.size(), target.size()) << "frame " << frame;
            EXPECT_TRUE(AllDigits(row.text.text)) << row.text.text << " at frame " << frame;
            // Frames are counted instead of requiring each to differ, because a scrambled digit
            // can match the real one by chance, above all when only the last is left. More than 20
            // of the 29 frames must differ.
            scrambledFrames += row.text.text != target ? 1 : 0;
            // Half-way through, an even pace would have placed three of the six digits; checking
            // two leaves some room.
            if (frame == 15) {
                EXPECT_EQ(row.text.text.substr(0, 2), "98") << "written in from the left";
            }
        }
        EXPECT_GT(scrambledFrames, 20) << "digits not yet reached are scrambled";
        StepFrames(1);
        EXPECT_EQ(row.text.text, target) << "0.5 s is 30 frames";
        // A few frames past the end show that nothing goes on rewriting the finished score.
        StepFrames(5);
        EXPECT_EQ(row.text.text, target);
    }
}

TEST_F(HudTexts, LevelScoreOfZeroOrLessShowsZeroAtOnce) {
    Begin();
    for (const char* score : {"0", "-3"}) {
        SCOPED_TRACE(score);
        // Number and text both start at 9, so each zero below has to come from the call. No frame
        // runs, which rules out a count-up, and "-3" ends as 0 in both places.
        gui.LevelScoreInt = 9;
        levelScore.text = "9";
        gui.SetLevelScore(score);
        EXPECT_EQ(levelScore.text, "0");
        EXPECT_EQ(gui.LevelScoreInt, 0);
        EXPECT_EQ(gui.GetLevelScore(), "0");
    }
}

TEST_F(HudTexts, PositiveLevelScoreCountsUpOverPointSevenSeconds) {
    Begin();
    TweenSystem& tweens = TweenSystem::Of(world);
    gui.SetLevelScore("250");
    EXPECT_EQ(gui.LevelScoreInt, 250) << "the number is taken at once";
    int scrambledFrames = 0;
    // Runs 41 of the 42 frames. The tween count is what tells that the last one is still to come,
    // since the text could already match by chance.
    for (int frame = 1; frame < 42; ++frame) {
        StepFrames(1);
        scrambledFrames += levelScore.text != "250" ? 1 : 0;
    }
    EXPECT_GT(scrambledFrames, 30);
    EXPECT_EQ(tweens.ActiveTweenCount(), 1) << "still counting after 41 frames";
    StepFrames(1);
    EXPECT_EQ(levelScore.text, "250") << "0.7 s is 42 frames";
    EXPECT_EQ(gui.GetLevelScore(), "250");
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);

    // A zero arriving mid-count is not overwritten by the count-up.
    gui.SetLevelScore("40");
    StepFrames(10);
    gui.SetLevelScore("0");
    // The count-up to 40 had 32 frames left when the zero came. Running 42 passes its end, so a
    // tween that was still alive would have written "40" over the zero.
    StepFrames(42);
    EXPECT_EQ(levelScore.text, "0");
    EXPECT_EQ(gui.LevelScoreInt, 0);
}

TEST_F(HudTexts, LevelScoreThatIsNoDecimalIntKeepsThePreviousValuesAndWarnsOnce) {
    Begin();
    // A valid score comes first, so that keeping the previous value can be told apart from falling
    // back to zero.
    gui.SetLevelScore("12");
    StepFrames(42);
    ASSERT_EQ(levelScore.text, "12");
    // In order: nothing at all, no digits, trailing letters, a leading space, a fraction, a sign
    // without digits, and a number too large for an int. The whole string has to be a number, not
    // just its beginning.
    for (const char* score : {"", "abc", "12x", " 5", "1.5", "+", "99999999999"}) {
        SCOPED_TRACE(score);
        // Cleared for each row, so that the single warning expected belongs to this score.
        log.Clear();
        gui.SetLevelScore(score);
        StepFrames(42);
        EXPECT_EQ(levelScore.text, "12");
        EXPECT_EQ(gui.LevelScoreInt, 12);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("SetLevelScore needs a decimal int, got \"" + std::string(score) + "\""));
    }
}

TEST_F(HudTexts, LevelNamesGoToTheirTextsAndUnsetTextsAreSkipped) {
    Begin();
    gui.SetLevelName("3", "4");
    EXPECT_EQ(level.text, "3");
    EXPECT_EQ(levelFrom.text, "3");
    EXPECT_EQ(levelTo.text, "4");

    // The text left out keeps the "3" from the call before, while the texts on either side of it
    // still receive their names.
    gui.LevelTxtFrom = nullptr;
    gui.SetLevelName("5", "6");
    EXPECT_EQ(level.text, "5");
    EXPECT_EQ(levelFrom.text, "3");
    EXPECT_EQ(levelTo.text, "6");
}

TEST_F(HudTexts, HealthBarOfThePlayerShowsCurrentOfMaximumInShortestForm) {
    Begin();
    // Whole numbers carry no decimals, 0.1f reads as 0.1 without its rounding tail, and a million
    // turns to exponent form because that is shorter. A value below the minimum is accepted and
    // shown as it is, and the minimum never appears in the text: 12 with a range from 10 reads "12
    // / 1e+06".
    const struct {
        float current, min, max;
        const char* text;
    } rows[] = {
        {3, 0, 5, "3 / 5"}, {2.5f, 0, 5, "2.5 / 5"}, {0, 0, 0.1f, "0 / 0.1"},
        {5, 0, 5, "5 / 5"}, {-1, 0, 5, "-1 / 5"},    {12, 10, 1e6f, "12 / 1e+06"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        gui.UpdateHealthBar(row.current, row.min, row.max, "Player1");
        EXPECT_EQ(scoreValue.text, row.text);
        EXPECT_EQ(scoreBar.GetCurrent(), row.current);
        EXPECT_EQ(scoreBar.GetMinimum(), row.min);
        EXPECT_EQ(scoreBar.GetMaximum(), row.max);
        // Another player's bar, and an inactive bar of the same player, stay as they were.
        EXPECT_EQ(enemyBar.GetCurrent(), 0.0f);
        EXPECT_EQ(enemyValue.text, HudFixture::UNTOUCHED);
        EXPECT_EQ(hiddenBar.GetCurrent(), 0.0f);
    }

    // The first player's text keeps the last row of the table, so the id alone decides which bar
    // is written.
    gui.UpdateHealthBar(1, 0, 4, "Player2");
    EXPECT_EQ(enemyValue.text, "1 / 4");
    EXPECT_EQ(enemyBar.GetCurrent(), 1.0f);
    EXPECT_EQ(scoreValue.text, "12 / 1e+06");
}

TEST_F(HudTexts, ValueAboveTheMaximumChangesNeitherTheBarNorItsText) {
    Begin();
    gui.UpdateHealthBar(6, 0, 5, "Player1");
    EXPECT_EQ(scoreValue.text, HudFixture::UNTOUCHED);
    EXPECT_EQ(scoreBar.GetCurrent(), 0.0f);
    // The range is refused along with the value: the maximum stays at 1 and does not become 5.
    EXPECT_EQ(scoreBar.GetMaximum(), 1.0f);

    gui.UpdateHealthBar(3, 0, 5, "Player1");
    gui.UpdateHealthBar(6, 0, 5, "Player1");
    EXPECT_EQ(scoreValue.text, "3 / 5");
    EXPECT_EQ(scoreBar.GetCurrent(), 3.0f);
    // The refused 6 leaves the earlier call in force, and 3 of 5 gives a fill of 0.6.
    EXPECT_FLOAT_EQ(scoreBar.GetTargetFill(), 0.6f);
}

TEST_F(HudTexts, BarsSharingAPlayerIdIndexTheFirstValueTextAndSayWhyTheSecondIsNot) {
    Entity& twin = hudRoot.CreateChild("TwinBar");
    auto& twinBar = twin.AddComponent<ProgressBar>();
    twinBar.PlayerID = "Player1";
    Text& twinValue = twin.CreateChild("Value").AddComponent<Text>();
    twinValue.text = HudFixture::UNTOUCHED;
    // Added before Begin(), because the value texts are indexed when the manager is created.
    gui.HealthBars.push_back(twinBar);
    Begin();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("two health bars share the player id \"Player1\""));
    ASSERT_EQ(gui.TxtProgrValues.size(), 2u);
    EXPECT_EQ(gui.TxtProgrValues.at("Player1").Get(), &scoreValue);
    EXPECT_EQ(gui.TxtProgrValues.at("Player2").Get(), &enemyValue);

    // The text is found through the index, which holds one entry for each id, while bars are
    // matched by their own id. So one text changes but both bars move.
    gui.UpdateHealthBar(2, 0, 4, "Player1");
    EXPECT_EQ(scoreValue.text, "2 / 4");
    EXPECT_EQ(twinValue.text, HudFixture::UNTOUCHED);
    EXPECT_EQ(twinBar.GetCurrent(), 2.0f) << "the bar itself still moves";
}

TEST_F(HudTexts, PointTotalShowsAtLeastFiveDigits) {
    Begin();
    EXPECT_EQ(points.text, "00000") << "no PointsManager in the scene: 0";

    // Added after the first frame, so the total has to be looked up when it is refreshed and not
    // only once at the start.
    world.CreateEntity("Points").AddComponent<PointsManager>();
    const struct {
        int total;
        const char* text;
    } rows[] = {{0, "00000"}, {42, "00042"}, {99999, "99999"}, {123456, "123456"}, {-7, "-00007"}};
    // The padding counts digits, not characters: 42 gets three zeros, -7 gets four after its sign
    // and is six characters long, and 123456 is not cut. Set replaces the total, so no row depends
    // on the one before.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        world.Events().Raise(PointsEvent{PointsMethod::Set, row.total});
        gui.RefreshPoints();
        EXPECT_EQ(points.text, row.text);
    }
}

} // namespace
} // namespace sky::ui::test
