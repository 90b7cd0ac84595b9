// Input as the game reads it, frame by frame, fed by a ScriptedInput: button edges, pointer,
// keys and axes, touches, focus loss, overflow and running without a backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace glm {
// Readable failures for positions.
inline void PrintTo(const vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
} // namespace glm

namespace sky::platform {
namespace {

// Feeds scripted events to an Input and checks what each frame reads. A test first schedules
// events by frame number, then latches frames in order and queries the state after each latch.
// Down and up are edges that last for one frame, while held is the state once the frame's events
// have been applied. That is why frames are latched one by one and none is skipped. The tests
// without the fixture build their own Input, to start fresh for each table row or to run with no
// backend.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetBackend(&script); }

    // Latches every frame up to and including `frame`.
    void LatchThrough(std::int64_t frame) {
        // The counter rises before the latch, so the first frame is 1. Asking for a frame already
        // reached does nothing, which lets a table hold several rows for the same frame.
        while (frame_ < frame) {
            input.Latch(++frame_);
        }
    }

    // Declared before the input that points to it: members are destroyed in reverse order, so the
    // script outlives its user.
    ScriptedInput script;
    Input input;

private:
    // The last frame latched; 0 before the first.
    std::int64_t frame_ = 0;
};

TEST_F(InputTest, PrimaryButtonReportsDownUpAndHeldFrameByFrame) {
    // Down in frame 2, still held in frame 3, and up in frame 4, where held already reads false.
    script.HoldBetween(2, 4);
    script.TapAt(6);
    script.PressAt(8);
    // Released and pressed again within frame 10.
    script.ReleaseAt(10);
    // The order within the frame matters: up and then down leaves the button held, whereas the tap
    // in frame 6 goes down and then up and leaves it free.
    script.PressAt(10);
    script.ReleaseAt(12);

    struct Row {
        std::int64_t frame;
        bool down;
        bool up;
        bool held;
    };
    // Frames 6 and 10 both report down and up; only the held column tells a tap from a quick
    // release and press.
    const Row rows[] = {
        {1, false, false, false},  {2, true, false, true}, {3, false, false, true},  {4, false, true, false},
        {5, false, false, false},  {6, true, true, false}, {7, false, false, false}, {8, true, false, true},
        {9, false, false, true},   {10, true, true, true}, {11, false, false, true}, {12, false, true, false},
        {13, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        LatchThrough(row.frame);
        EXPECT_EQ(input.GetMouseButtonDown(0), row.down);
        EXPECT_EQ(input.GetMouseButtonUp(0), row.up);
        EXPECT_EQ(input.GetMouseButton(0), row.held);
        // Nothing is scripted for button 1, so any reading there would have leaked over from
        // button 0.
        EXPECT_FALSE(input.GetMouseButton(1) || input.GetMouseButtonDown(1) || input.GetMouseButtonUp(1));
    }
}

TEST_F(InputTest, RepeatedDownReportsAgainWhileAStrayUpReportsNothing) {
    // An up with no down before it must not produce a release edge.
    script.EventAt(1, InputEvent::ButtonUp(0));
    script.EventAt(2, InputEvent::ButtonDown(0));
    script.EventAt(2, InputEvent::ButtonDown(2));
    // One past the last valid index; the event has to be ignored without disturbing the other
    // buttons.
    script.EventAt(2, InputEvent::ButtonDown(3));
    // No up comes in between, so the press edge has to come from the event itself and not from a
    // change of the held state.
    script.EventAt(3, InputEvent::ButtonDown(0));
    script.EventAt(4, InputEvent::ButtonUp(0));
    script.EventAt(4, InputEvent::ButtonUp(0));

    LatchThrough(1);
    EXPECT_FALSE(input.GetMouseButtonUp(0)) << "nothing was held, so there is nothing to release";

    LatchThrough(2);
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButton(2)) << "buttons are tracked separately";
    EXPECT_FALSE(input.GetMouseButton(3)) << "only buttons 0..2 exist";

    LatchThrough(3);
    EXPECT_TRUE(input.GetMouseButtonDown(0)) << "a down for a held button still reads as a press";
    EXPECT_TRUE(input.GetMouseButton(0));

    LatchThrough(4);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    // Button 2 got no up of its own, so releasing button 0 must leave it held.
    EXPECT_TRUE(input.GetMouseButton(2));
}

TEST_F(InputTest, PointerPositionFollowsTheScript) {
    script.MovePointerAt(2, {10.0f, 20.0f});
    script.PressAt(4, {30.0f, 40.0f});
    script.MovePointerAt(5, {1.0f, 1.0f});
    // Two moves in one frame: the later one wins, so frame 5 reads (2, 3) and (1, 1) is never
    // seen.
    script.MovePointerAt(5, {2.0f, 3.0f});
    // A release given without a position leaves the pointer where it was.
    script.ReleaseAt(6);
    script.TapAt(7, {5.0f, 6.0f});

    struct Row {
        std::int64_t frame;
        glm::vec2 position;
    };
    // Before the first move the pointer reads the origin; frames without pointer events, such as 3
    // and 8, keep the last position.
    const Row rows[] = {
        {1, {0.0f, 0.0f}}, {2, {10.0f, 20.0f}}, {3, {10.0f, 20.0f}}, {4, {30.0f, 40.0f}},
        {5, {2.0f, 3.0f}}, {6, {2.0f, 3.0f}},   {7, {5.0f, 6.0f}},   {8, {5.0f, 6.0f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        LatchThrough(row.frame);
        EXPECT_EQ(input.MousePosition(), row.position);
    }
}

TEST_F(InputTest, KeysReportDownUpAndHeldEachOnTheirOwn) {
    script.KeyDownAt(2, Key::Space);
    script.KeyDownAt(3, Key::Escape);
    script.KeyUpAt(4, Key::Space);
    script.KeyDownAt(5, Key::Return);
    // Down and up in the same frame: both edges are reported, yet the key does not count as held.
    script.KeyUpAt(5, Key::Return);

    struct Row {
        std::int64_t frame;
        Key key;
        bool down;
        bool up;
        bool held;
    };
    // Frames 3 and 4 appear twice, once for each key, to show that one key's edges do not touch
    // the other's state.
    const Row rows[] = {
        {1, Key::Space, false, false, false}, {2, Key::Space, true, false, true},
        {3, Key::Space, false, false, true},  {3, Key::Escape, true, false, true},
        {4, Key::Space, false, true, false},  {4, Key::Escape, false, false, true},
        {5, Key::Return, true, true, false},  {6, Key::Return, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(row.frame) + " key " +
                     std::to_string(static_cast<int>(row.key)));
        LatchThrough(row.frame);
        EXPECT_EQ(input.GetKeyDown(row.key), row.down);
        EXPECT_EQ(input.GetKeyUp(row.key), row.up);
        EXPECT_EQ(input.GetKey(row.key), row.held);
    }
}

TEST(InputAxes, FollowTheHeldKeysAndCancelWhenBothSidesAreHeld) {
    struct Row {
        const char* name;
        std::vector<Key> held;
        float horizontal;
        float vertical;
    };
    // Two keys for the same side do not add up: A with LeftArrow gives -1, not -2. Opposite sides
    // cancel to 0, also when a letter meets an arrow, and the two axes do not affect each other.
    const Row rows[] = {
        {"nothing", {}, 0.0f, 0.0f},
        {"A", {Key::A}, -1.0f, 0.0f},
        {"LeftArrow", {Key::LeftArrow}, -1.0f, 0.0f},
        {"A and LeftArrow", {Key::A, Key::LeftArrow}, -1.0f, 0.0f},
        {"D", {Key::D}, 1.0f, 0.0f},
        {"RightArrow", {Key::RightArrow}, 1.0f, 0.0f},
        {"A and D", {Key::A, Key::D}, 0.0f, 0.0f},
        {"LeftArrow and D", {Key::LeftArrow, Key::D}, 0.0f, 0.0f},
        {"S", {Key::S}, 0.0f, -1.0f},
        {"DownArrow", {Key::DownArrow}, 0.0f, -1.0f},
        {"W", {Key::W}, 0.0f, 1.0f},
        {"UpArrow", {Key::UpArrow}, 0.0f, 1.0f},
        {"W and DownArrow", {Key::W, Key::DownArrow}, 0.0f, 0.0f},
        {"A and W", {Key::A, Key::W}, -1.0f, 1.0f},
        {"RightArrow and S", {Key::RightArrow, Key::S}, 1.0f, -1.0f},
        {"Space and Return", {Key::Space, Key::Return}, 0.0f, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedInput script;
        // A fresh script and input for each row, so keys held in one row cannot carry over into
        // the next.
        Input input;
        input.SetBackend(&script);
        for (Key key : row.held) {
            script.KeyDownAt(1, key);
        }
        input.Latch(1);
        // Compared exactly after a single latch: the axis has its full value in the frame the key
        // goes down, with no ramp.
        EXPECT_EQ(input.GetAxis("Horizontal"), row.horizontal);
        EXPECT_EQ(input.GetAxis("Vertical"), row.vertical);
    }
}

TEST(InputAxes, UnknownNameReadsZeroAndWarnsOncePerName) {
    LogCapture log;
    Input input;
    input.Latch(1);

    // The two unknown names take turns, so remembering just the last one warned about would give
    // six warnings instead of two.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
        EXPECT_EQ(input.GetAxis("Fire1"), 0.0f);
        EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    }

    EXPECT_EQ(log.CountExactly("INPUT: unknown axis [Jump]"), 1);
    EXPECT_EQ(log.CountExactly("INPUT: unknown axis [Fire1]"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "known axes never warn";
}

// Compares a frame's touches with the expected ones, in order.
void ExpectTouches(const Input& input, const std::vector<Touch>& expected) {
    // A wrong count leaves this helper before the loop, which could otherwise index past the
    // expected list. The calling test still carries on.
    ASSERT_EQ(input.TouchCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < input.TouchCount(); ++i) {
        SCOPED_TRACE("touch " + std::to_string(i));
        const Touch touch = input.GetTouch(i);
        EXPECT_EQ(touch.fingerId, expected[i].fingerId);
        EXPECT_EQ(touch.position, expected[i].position);
        EXPECT_EQ(touch.phase, expected[i].phase);
    }
}

TEST_F(InputTest, TouchesBeginMoveStayEndAndThenDisappear) {
    script.EventAt(2, InputEvent::TouchBegan(7, {10.0f, 10.0f}));
    script.EventAt(2, InputEvent::TouchBegan(9, {50.0f, 50.0f}));
    script.EventAt(3, InputEvent::TouchMoved(7, {12.0f, 14.0f}));
    script.EventAt(5, InputEvent::TouchEnded(7, {13.0f, 15.0f}));
    script.EventAt(5, InputEvent::TouchMoved(9, {55.0f, 50.0f}));
    script.EventAt(7, InputEvent::TouchEnded(9, {55.0f, 50.0f}));

    using P = TouchPhase;
    struct Row {
        std::int64_t frame;
        std::vector<Touch> touches;
    };
    // Finger 7 shows a whole life: begun in frame 2, moved in 3, stationary in 4, ended in 5 at
    // its lift position, and gone in 6. An ended touch is therefore still listed for one frame,
    // and when it goes finger 9 moves up to index 0.
    const Row rows[] = {
        {1, {}},
        {2, {{7, {10.0f, 10.0f}, P::Began}, {9, {50.0f, 50.0f}, P::Began}}},
        {3, {{7, {12.0f, 14.0f}, P::Moved}, {9, {50.0f, 50.0f}, P::Stationary}}},
        {4, {{7, {12.0f, 14.0f}, P::Stationary}, {9, {50.0f, 50.0f}, P::Stationary}}},
        {5, {{7, {13.0f, 15.0f}, P::Ended}, {9, {55.0f, 50.0f}, P::Moved}}},
        {6, {{9, {55.0f, 50.0f}, P::Stationary}}},
        {7, {{9, {55.0f, 50.0f}, P::Ended}}},
        {8, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("frame " + std::to_string(row.frame));
        LatchThrough(row.frame);
        ExpectTouches(input, row.touches);
    }
}

TEST_F(InputTest, TouchChangesWithinOneFrameKeepTheBeginAndTheEnd) {
    // Touches down and moves in the same frame: still a begin, at the moved position.
    script.EventAt(1, InputEvent::TouchBegan(1, {0.0f, 0.0f}));
    script.EventAt(1, InputEvent::TouchMoved(1, {4.0f, 0.0f}));
    // Lifts and touches down again in one frame: the end and the new begin are both seen.
    script.EventAt(2, InputEvent::TouchEnded(1, {5.0f, 0.0f}));
    script.EventAt(2, InputEvent::TouchBegan(1, {90.0f, 0.0f}));
    // Moves and ends for a finger that never touched down are ignored.
    script.EventAt(2, InputEvent::TouchMoved(4, {1.0f, 1.0f}));
    script.EventAt(2, InputEvent::TouchEnded(5, {1.0f, 1.0f}));
    // Down and up within one frame.
    script.EventAt(4, InputEvent::TouchBegan(2, {7.0f, 7.0f}));
    script.EventAt(4, InputEvent::TouchEnded(2, {8.0f, 8.0f}));

    using P = TouchPhase;
    LatchThrough(1);
    ExpectTouches(input, {{1, {4.0f, 0.0f}, P::Began}});
    LatchThrough(2);
    // The same finger id appears twice in this frame, so an id alone does not identify an entry;
    // the ended touch comes before the new one.
    ExpectTouches(input, {{1, {5.0f, 0.0f}, P::Ended}, {1, {90.0f, 0.0f}, P::Began}});
    LatchThrough(3);
    ExpectTouches(input, {{1, {90.0f, 0.0f}, P::Stationary}});
    LatchThrough(4);
    // A touch that begins and ends within one frame is listed once, as ended at the lift position
    // (8, 8), with no begun entry of its own.
    ExpectTouches(input, {{1, {90.0f, 0.0f}, P::Stationary}, {2, {8.0f, 8.0f}, P::Ended}});
    LatchThrough(5);
    ExpectTouches(input, {{1, {90.0f, 0.0f}, P::Stationary}});
}

TEST_F(InputTest, FingersBeyondCapacityAreIgnoredUntilOneLifts) {
    // Two fingers more than fit, with ids equal to their index: those from 0 to MAX_TOUCHES - 1
    // are taken and the last two are turned away.
    for (int finger = 0; finger < MAX_TOUCHES + 2; ++finger) {
        script.EventAt(1, InputEvent::TouchBegan(finger, {static_cast<float>(finger), 0.0f}));
    }
    // A move for a finger that was turned away must not bring it in, even in the frame where
    // another finger lifts.
    script.EventAt(2, InputEvent::TouchMoved(MAX_TOUCHES, {1.0f, 1.0f}));
    script.EventAt(2, InputEvent::TouchEnded(0, {0.0f, 0.0f}));
    script.EventAt(3, InputEvent::TouchBegan(100, {3.0f, 3.0f}));

    LatchThrough(1);
    ASSERT_EQ(input.TouchCount(), MAX_TOUCHES);
    EXPECT_EQ(input.GetTouch(MAX_TOUCHES - 1).fingerId, MAX_TOUCHES - 1);

    LatchThrough(2);
    // Finger 0 has lifted but is still listed as ended, so the count has not dropped and its slot
    // is not free yet.
    ASSERT_EQ(input.TouchCount(), MAX_TOUCHES);
    for (int i = 0; i < input.TouchCount(); ++i) {
        EXPECT_NE(input.GetTouch(i).fingerId, MAX_TOUCHES) << "an ignored finger never shows up later";
    }

    LatchThrough(3);
    // The ended touch has left the list and finger 100 has joined at its end, so the count is full
    // again.
    ASSERT_EQ(input.TouchCount(), MAX_TOUCHES);
    EXPECT_EQ(input.GetTouch(MAX_TOUCHES - 1).fingerId, 100) << "the freed slot takes the next finger";
    EXPECT_EQ(input.GetTouch(MAX_TOUCHES - 1).phase, TouchPhase::Began);
}

TEST_F(InputTest, FocusLossReleasesEverythingHeldAtItsPlaceInTheFrame) {
    script.PressAt(2, {3.0f, 4.0f});
    script.KeyDownAt(2, Key::W);
    script.EventAt(2, InputEvent::TouchBegan(1, {3.0f, 4.0f}));
    script.KeyDownAt(3, Key::A);
    // Sits between two key presses of the same frame: A goes down before the focus is lost and is
    // released by it, D goes down after it and stays held.
    script.EventAt(3, InputEvent::FocusLost());
    script.KeyDownAt(3, Key::D);
    // The release the platform sends late, once focus is back.
    script.ReleaseAt(4);

    LatchThrough(3);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetKeyUp(Key::W));
    EXPECT_FALSE(input.GetKey(Key::W));
    EXPECT_TRUE(input.GetKeyDown(Key::A) && input.GetKeyUp(Key::A)) << "pressed before focus went";
    EXPECT_FALSE(input.GetKey(Key::A));
    EXPECT_TRUE(input.GetKey(Key::D)) << "pressed after focus loss, so still held";
    // D counts alone. Were A still held, the two would cancel and the axis would read 0.
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    // The touch got no end event; losing the focus ends it at its last position.
    ExpectTouches(input, {{1, {3.0f, 4.0f}, TouchPhase::Ended}});
    EXPECT_EQ(input.MousePosition(), glm::vec2(3.0f, 4.0f)) << "the pointer stays where it was";

    LatchThrough(4);
    EXPECT_FALSE(input.GetMouseButtonUp(0)) << "the late up is not a second release";
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, DetachingTheBackendReleasesWhatItHeldAndLeavesNoInput) {
    script.PressAt(1);
    script.KeyDownAt(1, Key::Space);
    // Scheduled for after the detachment: it would show up in frame 3 if the script were still
    // read.
    script.TapAt(3);

    LatchThrough(1);
    input.SetBackend(nullptr);
    // Checked without another latch: detaching releases the held button and key at once, as edges
    // of the current frame.
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetKeyUp(Key::Space));

    LatchThrough(3);
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(0)) << "the detached script is not polled";
    EXPECT_FALSE(input.GetKey(Key::Space));
}

TEST(InputWithoutBackend, ReadsNothingFrameAfterFrame) {
    LogCapture log;
    Input input;
    for (std::int64_t frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        input.Latch(frame);
        for (int button = 0; button < MOUSE_BUTTON_COUNT; ++button) {
            EXPECT_FALSE(input.GetMouseButton(button) || input.GetMouseButtonDown(button) ||
                         input.GetMouseButtonUp(button));
        }
        // Walks the keys by index, so a key added within KEY_COUNT is covered without a change
        // here.
        for (int key = 0; key < KEY_COUNT; ++key) {
            EXPECT_FALSE(input.GetKey(Key(key)) || input.GetKeyDown(Key(key)) || input.GetKeyUp(Key(key)));
        }
        EXPECT_EQ(input.MousePosition(), glm::vec2(0.0f));
        EXPECT_EQ(input.TouchCount(), 0);
        EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
        EXPECT_EQ(input.DroppedEventCount(), 0);
    }
    // Having no backend is a normal way to run and must not log anything.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(InputTest, EventsBeyondTheBufferAreDroppedCountedAndWarnedOnce) {
    LogCapture log;
    // Added to the buffer's capacity, this gives the number of events scripted for each of the
    // first two frames.
    const int overflow = 7;
    for (std::int64_t frame = 1; frame <= 2; ++frame) {
        // Makes CAPACITY + 6 moves; the key press after them brings the frame to CAPACITY + 7
        // events, seven too many.
        for (int i = 0; i < InputEventBuffer::CAPACITY + overflow - 1; ++i) {
            // The x coordinate is the event's index and y its frame, so the final pointer position
            // tells which event was the last one kept.
            script.MovePointerAt(frame, {static_cast<float>(i), static_cast<float>(frame)});
        }
        // Lands past the end, so it is lost.
        script.KeyDownAt(frame, Key::Space);
    }
    script.KeyDownAt(3, Key::Return);

    LatchThrough(1);
    EXPECT_EQ(input.DroppedEventCount(), overflow);
    EXPECT_EQ(input.MousePosition(), glm::vec2(InputEventBuffer::CAPACITY - 1, 1.0f))
        << "the first events are kept";
    EXPECT_FALSE(input.GetKey(Key::Space));

    LatchThrough(2);
    // Frame 2 overflows by the same amount, so a running total would read 14 here.
    EXPECT_EQ(input.DroppedEventCount(), overflow) << "counted per frame";

    LatchThrough(3);
    EXPECT_EQ(input.DroppedEventCount(), 0);
    EXPECT_TRUE(input.GetKeyDown(Key::Return)) << "input carries on after an overflow";

    // Two frames overflowed but only the first was warned about, as the frame number in the
    // message confirms.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("INPUT: event buffer full in frame 1, dropped 7 events"));
}

} // namespace
} // namespace sky::platform
