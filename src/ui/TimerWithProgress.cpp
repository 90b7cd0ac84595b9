/*
 * Counts time in a coroutine that advances by each frame's delta time and writes curSecond, the
 * text and the image as it goes. The subscription made in OnEnable leads to StartTimerNow, which
 * picks the count by OptionTimer; other callers can give the two start methods their own time,
 * callback and delay. Either count ends in Finish, which calls the callback before it sets the
 * text to zero and plays the last feedback.
 */
#include "ui/TimerWithProgress.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "flow/GameEvents.h"
#include "platform/core/World.h"
#include "platform/events/GameEvent.h"
#include "platform/fx/FeedbackSet.h"
#include "platform/services/TimeText.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky::ui {

using namespace platform;

namespace {

// Whole seconds of `t` within its minute, truncated towards zero.
int SecondOfMinute(float t) {
    // fmod keeps the sign of t and the cast drops the fraction, so 125.7 gives 5 and an overshoot
    // of -0.01 gives 0.
    return static_cast<int>(std::fmod(t, 60.0f));
}

} // namespace

/* OPERATIONS */

void TimerWithProgress::StartTimerNow() {
    // Runs when the count ends, not here, and holds a bare `this`, so the timer has to exist until
    // then.
    auto complete = [this] { RaiseGameEvent(GetWorld().Events(), flow::GameEvents::SectionCompleted); };
    switch (OptionTimer) {
    case TimerOption::FROM:
        StartTimerFrom(StartTime, complete, 0.0f);
        break;
    case TimerOption::TO:
        StartTimerTo(StartTime, complete, 0.0f);
        break;
    }
}

// The callback is moved on into the coroutine's own frame, so it lives through the waits after
// this call has returned.
void TimerWithProgress::StartTimerFrom(float time, std::function<void()> onFinishEvent, float delay) {
    StartRoutine(CountDown(time, std::move(onFinishEvent), delay));
}

void TimerWithProgress::StartTimerTo(float time, std::function<void()> onFinishEvent, float delay) {
    StartRoutine(CountUp(time, std::move(onFinishEvent), delay));
}

/* LIFECYCLE */

void TimerWithProgress::Start() {
    InitializeFeedbacks();
}

void TimerWithProgress::OnEnable() {
    Subscribe<&TimerWithProgress::StartTimerNow>(flow::GameEvents::SectionStart);
}

void TimerWithProgress::InitializeFeedbacks() {
    InitializeIfSet(StartFeedBack, GetEntity());
    InitializeIfSet(FinishFeedBack, GetEntity());
}

/* COUNTING */

Routine TimerWithProgress::CountDown(float time, std::function<void()> onFinishEvent, float delay) {
    if (delay > 0.0f) {
        co_await Seconds(delay);
    }
    PlayIfSet(StartFeedBack);
    float t = time;
    // Starts at 0, so the first whole second of at least 1 is always shown.
    float shownSecond = 0.0f;
    // With a time of zero or less the body never runs, so t / time cannot divide by zero and
    // Finish follows the start feedback directly.
    while (t > 0.0f) {
        t -= GetWorld().GetTime().DeltaTime();
        curSecond = SecondOfMinute(t);
        // At 60 frames a second, 3 seconds set the text at about 2.98 and 1.98; from 0.98 on
        // curSecond is 0 and the text stays until Finish.
        if (curSecond >= 1 && static_cast<float>(curSecond) != shownSecond) {
            shownSecond = static_cast<float>(curSecond);
            ShowTime(t);
        }
        // Past the end t / time turns negative, and the image reads full.
        Fill(1.0f - std::clamp(t / time, 0.0f, 1.0f));
        co_await NextFrame();
    }
    Finish(onFinishEvent);
}

Routine TimerWithProgress::CountUp(float time, std::function<void()> onFinishEvent, float delay) {
    if (delay > 0.0f) {
        co_await Seconds(delay);
    }
    PlayIfSet(StartFeedBack);
    float t = 0.0f;
    while (t < time) {
        t += GetWorld().GetTime().DeltaTime();
        curSecond = SecondOfMinute(t);
        Fill(std::clamp(t / time, 0.0f, 1.0f));
        ShowTime(t);
        co_await NextFrame();
    }
    // The loop tests t only after NextFrame, so the full image stands for one frame before the end
    // is reported.
    Finish(onFinishEvent);
}

void TimerWithProgress::Finish(const std::function<void()>& onFinishEvent) {
    if (onFinishEvent) {
        onFinishEvent();
    }
    // Counting up ends on 00:00 too: the text says the time is over, not how long it was.
    ShowTime(0.0f);
    PlayIfSet(FinishFeedBack);
}

void TimerWithProgress::ShowTime(float seconds) {
    if (Text* text = TimeTxtUI.Get()) {
        text->text.assign(FormatTime(seconds).View());
    }
}

void TimerWithProgress::Fill(float amount) {
    if (Image* image = ProgressImg.Get()) {
        image->SetFillAmount(amount);
    }
}

void TimerWithProgress::Describe(TypeInfo<TimerWithProgress>& t) {
    t.Field("StartTime", &TimerWithProgress::StartTime);
    t.Field("OptionTimer", &TimerWithProgress::OptionTimer);
    t.Field("ProgressImg", &TimerWithProgress::ProgressImg);
    t.Field("TimeTxtUI", &TimerWithProgress::TimeTxtUI);
    t.Field("StartFeedBack", &TimerWithProgress::StartFeedBack);
    t.Field("FinishFeedBack", &TimerWithProgress::FinishFeedBack);
    t.Field("curSecond", &TimerWithProgress::curSecond);
    t.Operation("StartTimerNow", &TimerWithProgress::StartTimerNow);
}

} // namespace sky::ui
