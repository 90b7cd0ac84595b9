// Text and float tweens: scrambled counters that land exactly on their text, the frames in
// between, and values written through setters.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/tween/TweenSystem.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Stands in for a text widget: a component whose text the tween reads and writes.
class Label : public Component {
public:
    std::string text;
    // One entry for each call of the setter. The tests treat the index as a frame number, so entry
    // 0 is what the first frame wrote.
    std::vector<std::string> shown;

    void Show(std::string_view value) {
        text.assign(value);
        shown.push_back(text);
    }
};

class ValueTweens : public TestWorld {
protected:
    TweenSystem& tweens = TweenSystem::Of(world);
    Label& label = world.CreateEntity("Counter").AddComponent<Label>();

    // The label is both the tween's owner and what its getter and setter work on. The lambdas hold
    // their own copy of the `Ref`, not a reference to the local one, which is gone when this
    // returns. The getter hands out a view into the label's string, good only until the text next
    // changes.
    TweenSetup TweenLabel(std::string_view to, float duration, ScrambleMode mode,
                          std::string_view chars = {}) {
        Ref<Label> target = label;
        return tweens.Text(
            label, [target] { return std::string_view(target->text); },
            [target](std::string_view text) { target->Show(text); }, to, duration, mode, chars);
    }
};

// The search alone would accept an empty string, since it finds no wrong character there, hence
// the separate check.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

TEST_F(ValueTweens, AScrambledCounterShowsRandomDigitsThenEndsExactlyOnItsTextInItsLastFrame) {
    // An opponent's hit counter going from 4 to 7 in half a second.
    label.text = "4";
    TweenLabel("7", 0.5f, ScrambleMode::Numerals, "1245");
    // One frame short of the 30 that half a second takes, so each text so far is a scrambled one
    // and the target has not been written yet.
    StepFrames(29);
    ASSERT_EQ(label.shown.size(), 29u);
    std::set<std::string> seen;
    for (const std::string& text : label.shown) {
        EXPECT_TRUE(AllDigits(text) && text.size() == 1) << text;
        seen.insert(text);
    }
    EXPECT_GT(seen.size(), 3u) << "a different digit from frame to frame";
    StepFrames(1);
    EXPECT_EQ(label.text, "7");
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

TEST_F(ValueTweens, ScrambledCharactersGiveWayToTheTargetFromTheLeft) {
    label.text = "0";
    // Linear easing keeps the number of uncovered characters in step with time, which the frame
    // counts below rely on.
    TweenLabel("25", 0.7f, ScrambleMode::Numerals, "123456").SetEase(Ease::Linear);
    StepSeconds(0.7);
    ASSERT_EQ(label.shown.size(), 42u);
    EXPECT_EQ(label.shown.back(), "25");
    bool scrambledSecond = false;
    // Leaves out the last entry, which is the finished text. The index starts at 0, so `frame + 1`
    // is the number of frames played.
    for (std::size_t frame = 0; frame + 1 < label.shown.size(); ++frame) {
        const std::string& text = label.shown[frame];
        SCOPED_TRACE("frame " + std::to_string(frame + 1) + ": " + text);
        EXPECT_EQ(text.size(), 2u) << "as long as the target all the way";
        EXPECT_TRUE(AllDigits(text));
        // Half the time has passed from frame 21 on: the first character is then the target's.
        if (frame + 1 >= 21) {
            EXPECT_EQ(text[0], '2');
            // Collected over many frames, because a random digit may happen to be the target's 5
            // in any single one.
            scrambledSecond = scrambledSecond || text[1] != '5';
        }
    }
    EXPECT_TRUE(scrambledSecond) << "the unreached character is scrambled, not the target's";
}

TEST_F(ValueTweens, ScrambleModesPickTheirCharacters) {
    struct Case {
        const char* name;
        ScrambleMode mode;
        std::string chars;
        std::string allowed;
    };
    const Case cases[] = {
        // Numerals mode scrambles with every digit; characters given with it are not used.
        {"numerals", ScrambleMode::Numerals, "1245", "0123456789"},
        {"custom", ScrambleMode::Custom, "xy", "xy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same label; left-over entries would shift the frame numbers of the
        // second.
        label.text.clear();
        label.shown.clear();
        TweenLabel("ABCDEFGH", 1.0f, c.mode, c.chars).SetEase(Ease::Linear);
        StepSeconds(1.0);
        std::set<char> scrambled;
        for (std::size_t frame = 0; frame + 1 < label.shown.size(); ++frame) {
            const std::string& text = label.shown[frame];
            // Whole characters uncovered after this frame, by integer division: 7 frames give 56 /
            // 60 = 0, 8 give 64 / 60 = 1 and 30 give 240 / 60 = 4.
            const std::size_t reached = (frame + 1) * 8 / 60;
            ASSERT_EQ(text.substr(0, reached), std::string("ABCDEFGH").substr(0, reached)) << text;
            for (char ch : text.substr(reached)) {
                ASSERT_NE(c.allowed.find(ch), std::string::npos) << text;
                scrambled.insert(ch);
            }
        }
        EXPECT_EQ(label.text, "ABCDEFGH");
        // Nothing outside the allowed set got past the assertion above, so equal sizes mean equal
        // sets. The 59 frames offer 264 scrambled characters, plenty for ten digits to come up.
        EXPECT_EQ(scrambled.size(), c.allowed.size()) << "every allowed character comes up";
    }
}

TEST(TextFrames, WithoutScramblingTheOldTextIsOverwrittenFromTheLeft) {
    struct Case {
        const char* from;
        const char* to;
        float progress;
        ScrambleMode mode;
        const char* chars;
        const char* expected;
    };
    // The count of target characters shown is progress times target length, rounded down: 0.99 x 4
    // = 3.96 shows three, 0.67 x 3 = 2.01 shows two. Progress outside 0 to 1 acts like the nearer
    // end. A longer old text keeps its tail until progress reaches 1, a shorter one is not padded.
    const Case cases[] = {
        {"1234", "abcd", 0.0f, ScrambleMode::None, "", "1234"},
        {"1234", "abcd", 0.5f, ScrambleMode::None, "", "ab34"},
        {"1234", "abcd", 0.99f, ScrambleMode::None, "", "abc4"},
        {"1234", "abcd", 1.0f, ScrambleMode::None, "", "abcd"},
        {"12", "abcd", 0.5f, ScrambleMode::None, "", "ab"},
        {"123456", "ab", 0.5f, ScrambleMode::None, "", "a23456"},
        {"123456", "ab", 1.0f, ScrambleMode::None, "", "ab"},
        {"x", "ab", 1.7f, ScrambleMode::None, "", "ab"},
        {"x", "ab", -0.3f, ScrambleMode::None, "", "x"},
        // Characters are whole code points, never bytes of one.
        {"", "äöü", 0.67f, ScrambleMode::None, "", "äö"},
        {"", "äöü", 0.34f, ScrambleMode::Custom, "é", "äéé"},
        // Custom mode with nothing to scramble with leaves the old text.
        {"12", "ab", 0.5f, ScrambleMode::Custom, "", "a2"},
    };
    // The expected texts do not depend on the draws: the one case that scrambles has a single
    // character to pick from.
    Random random(1);
    // Shared by all the cases, so each call has to replace what the one before left in it.
    std::string out;
    for (const Case& c : cases) {
        ComposeTweenText(c.from, c.to, c.progress, c.mode, c.chars, random, out);
        EXPECT_EQ(out, c.expected) << c.from << " -> " << c.to << " at " << c.progress;
    }
    // Three characters, though UTF-8 stores them in six bytes.
    EXPECT_EQ(CountCharacters("äöü"), 3u);
}

TEST_F(ValueTweens, AFloatTweenReadsItsStartWhenItStartsAndEndsOnItsTarget) {
    float alpha = 0.2f;
    int completions = 0;
    tweens
        .Float(
            label, [&] { return alpha; }, [&](float value) { alpha = value; }, 1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.25f)
        .OnComplete([&] { ++completions; });
    StepFrames(10);
    // Changed 10 frames into the 15-frame delay. Had the start been read when the tween was made,
    // it would be 0.2, and half way would give 0.6 instead of 0.5.
    alpha = 0.0f;
    StepFrames(5);
    EXPECT_EQ(alpha, 0.0f) << "starts from the value it reads at the end of its delay";
    StepFrames(15);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    // The 45th frame: 15 of delay and 30 of tween.
    StepFrames(15);
    EXPECT_EQ(alpha, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(ValueTweens, CustomScramblingWithoutCharactersIsReportedAndTheTextStillArrives) {
    label.text = "10";
    TweenLabel("20", 0.1f, ScrambleMode::Custom, "");
    // Checked before any frame is stepped, so the report has to come from the set-up itself.
    EXPECT_TRUE(log.Contains("TWEENS: custom scrambling needs characters"));
    StepSeconds(0.1);
    EXPECT_EQ(label.text, "20");
    // With nothing to scramble with, the old text is overwritten from the left. Both texts end in
    // 0, so changing the first character already turns "10" into "20" and no third text can
    // appear.
    for (const std::string& text : label.shown) {
        EXPECT_TRUE(text == "10" || text == "20") << text;
    }
}

} // namespace
} // namespace sky::platform
