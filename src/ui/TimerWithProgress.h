// TimerWithProgress: a level's time limit. Every "SectionStart" starts it counting down from (or
// up to) StartTime; it shows the time as text and as an image's fill, plays a feedback at the
// start and another at the end, and when the time is over raises "SectionCompleted", which wins
// the level. A scene without one has no time limit. Depends on the interface text and image,
// feedback sets, routines on game time and the event bus.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "ui/TimerOption.h"

namespace sky::platform {
class FeedbackSet;
class Image;
class Text;
} // namespace sky::platform

namespace sky::ui {

class TimerWithProgress : public platform::Component {
public:
    /* SETTINGS — set in the scene */
    // The time limit in seconds of game time. Zero or less ends the timer as it starts.
    float StartTime = 1.0f;
    TimerOption OptionTimer = TimerOption::FROM;
    // Fills from 0 to 1 as the time passes; optional.
    platform::Ref<platform::Image> ProgressImg;
    // The time as "mm:ss"; optional.
    platform::Ref<platform::Text> TimeTxtUI;
    // Played as the timer starts and when its time is over; optional.
    platform::Ref<platform::FeedbackSet> StartFeedBack;
    platform::Ref<platform::FeedbackSet> FinishFeedBack;

    /* STATE */
    // Whole seconds of the time value now, modulo 60.
    int curSecond = 0;

    /* OPERATIONS */
    // Starts the count OptionTimer names over StartTime, raising "SectionCompleted" at its end.
    // NOTE: a timer still running is not stopped: a level restarted before its time ran out has
    // two counts writing the same text and image, and each completes the level when it ends.
    void StartTimerNow();
    // Counts down from `time` after `delay`; the text changes only when the whole second does,
    // and not while under a second remains.
    void StartTimerFrom(float time, std::function<void()> onFinishEvent, float delay);
    // Counts up to `time` after `delay`; the text changes every frame.
    void StartTimerTo(float time, std::function<void()> onFinishEvent, float delay);

    /* LIFECYCLE */
    void Start() override;
    void OnEnable() override;

    static void Describe(platform::TypeInfo<TimerWithProgress>& t);

protected:
    // Points both feedback sets, when set, at this timer's entity.
    virtual void InitializeFeedbacks();

private:
    platform::Routine CountDown(float time, std::function<void()> onFinishEvent, float delay);
    platform::Routine CountUp(float time, std::function<void()> onFinishEvent, float delay);
    void ShowTime(float seconds);
    void Fill(float amount);
    void Finish(const std::function<void()>& onFinishEvent);
};

} // namespace sky::ui
