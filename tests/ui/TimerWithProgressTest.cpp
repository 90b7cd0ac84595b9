// A level's timer: what its text and image show frame by frame while it counts down or up, when
// it completes the level, and a restart that starts a second count beside the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameEvents.h"
#include "platform/core/Entity.h"
#include "platform/events/GameEvent.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"
#include "ui/TimerWithProgress.h"

namespace sky::ui::test {
namespace {

using namespace platform;
namespace Events = flow::GameEvents;

constexpr const char* Untouched = "--:--";

class Timer : public sky::testing::TestWorld {
protected:
    Timer() {
        const std::string untouched = Untouched;
        text.text = untouched;
        timer.TimeTxtUI = text;
        timer.ProgressImg = image;
        timer.StartFeedBack = startFeedback;
        timer.FinishFeedBack = finishFeedback;
        image.SetFillAmount(0.0f);
        StepFrames(1);
    }

    // Raises "SectionStart" and records the text after each frame until the level is completed
    // (or `maxFrames` pass). The first entry is what the starting frame left.
    std::vector<std::string> RunUntilCompleted(int maxFrames) {
        std::vector<std::string> shown;
        RaiseGameEvent(world.Events(), Events::SectionStart);
        shown.push_back(text.text);
        for (int frame = 0; frame < maxFrames && events.Count(Events::SectionCompleted) == 0; ++frame) {
            StepFrames(1);
            shown.push_back(text.text);
        }
        return shown;
    }

    Entity& timerEntity = world.CreateEntity("Timer");
    TimerWithProgress& timer = timerEntity.AddComponent<TimerWithProgress>();
    Text& text = world.CreateEntity("Time").AddComponent<Text>();
    Image& image = world.CreateEntity("Fill").AddComponent<Image>();
    FeedbackSet& startFeedback = world.CreateEntity("StartFx").AddComponent<FeedbackSet>();
    FeedbackSet& finishFeedback = world.CreateEntity("FinishFx").AddComponent<FeedbackSet>();
};

TEST_F(Timer, DefaultSecondNeverShowsATimeUntilItEndsOnZeroWithBothFeedbacks) {
    const std::vector<std::string> shown = RunUntilCompleted(120);
    ASSERT_EQ(events.Count(Events::SectionCompleted), 1);
    EXPECT_EQ(startFeedback.GetPlayCount(), 1);
    EXPECT_EQ(finishFeedback.GetPlayCount(), 1);
    for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_EQ(shown[i], Untouched) << "frame " << i;
    }
    EXPECT_EQ(shown.back(), "00:00");
    EXPECT_FLOAT_EQ(image.GetFillAmount(), 1.0f);
    // 1 s at 60 frames: the last step runs in the 60th frame after the start, the end in the next.
    EXPECT_NEAR(static_cast<double>(shown.size()), 61.0, 1.0);
}

TEST_F(Timer, CountDownTextChangesWithTheWholeSecondAndNotUnderOne) {
    struct Case {
        float seconds;
        // The text once fewer than `remaining` seconds are left (0: the starting frame).
        std::vector<std::pair<double, std::string>> readings;
    };
    const std::vector<Case> cases = {
        {90.0f, {{0, "01:30"}, {89.0, "01:29"}}},
        {10.0f, {{0, "00:10"}, {9.0, "00:09"}, {2.0, "00:02"}, {1.5, "00:02"}, {0.5, "00:02"}}},
        {65.0f,
         {{0, "01:05"}, {62.0, "01:02"}, {61.0, "01:02"}, {60.5, "01:02"}, {60.0, "00:60"}, {59.0, "00:59"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("count-down of " + std::to_string(c.seconds));
        timerEntity.SetActive(false);
        timerEntity.SetActive(true);
        timer.StartTime = c.seconds;
        const std::string untouched = Untouched;
        text.text = untouched;
        events.Clear();
        RaiseGameEvent(world.Events(), Events::SectionStart);
        double elapsed = 0.0;
        for (const auto& [remaining, expected] : c.readings) {
            // Frames until fewer than `remaining` seconds are left, each 1/60 s.
            while (remaining > 0 && c.seconds - elapsed >= remaining) {
                StepFrames(1);
                elapsed += 1.0 / 60.0;
            }
            EXPECT_EQ(text.text, expected) << "under " << remaining << " s";
        }
    }
}

TEST_F(Timer, CountUpShowsTheElapsedTimeEveryFrameAndEndsOnZero) {
    timer.StartTime = 3.0f;
    timer.OptionTimer = TimerOption::TO;
    const std::vector<std::string> shown = RunUntilCompleted(400);
    ASSERT_EQ(events.Count(Events::SectionCompleted), 1);
    EXPECT_EQ(shown.front(), "00:00") << "a sixtieth of a second rounds to no seconds";
    EXPECT_EQ(shown[60], "00:01");
    EXPECT_EQ(shown[150], "00:03") << "2.5 s rounds away from zero";
    EXPECT_EQ(shown.back(), "00:00");
    EXPECT_FLOAT_EQ(image.GetFillAmount(), 1.0f);
}

TEST_F(Timer, NoTimeCompletesTheLevelWithinTheLevelStart) {
    timer.StartTime = 0.0f;
    RaiseGameEvent(world.Events(), Events::SectionStart);
    EXPECT_EQ(events.Count(Events::SectionCompleted), 1);
    EXPECT_EQ(text.text, "00:00");
    EXPECT_EQ(startFeedback.GetPlayCount(), 1);
    EXPECT_EQ(finishFeedback.GetPlayCount(), 1);
}

TEST_F(Timer, ARestartDuringACountDownRunsTwoCountsThatEachCompleteTheLevel) {
    timer.StartTime = 2.0f;
    RaiseGameEvent(world.Events(), Events::SectionStart);
    StepSeconds(1.0);
    RaiseGameEvent(world.Events(), Events::SectionStart);
    StepSeconds(1.1);
    EXPECT_EQ(events.Count(Events::SectionCompleted), 1) << "the first count ends on its own time";
    StepSeconds(1.0);
    EXPECT_EQ(events.Count(Events::SectionCompleted), 2);
}

TEST_F(Timer, DeactivatingStopsEveryCountSilently) {
    timer.StartTime = 1.0f;
    RaiseGameEvent(world.Events(), Events::SectionStart);
    timerEntity.SetActive(false);
    StepSeconds(2.0);
    EXPECT_EQ(events.Count(Events::SectionCompleted), 0);
    EXPECT_EQ(finishFeedback.GetPlayCount(), 0);
}

} // namespace
} // namespace sky::ui::test
