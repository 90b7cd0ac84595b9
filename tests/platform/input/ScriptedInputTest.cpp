// The scripted backend on its own: what each poll hands over, and what is never handed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/ScriptedInput.h"

namespace sky::platform {
namespace {

// One line per event, so a poll reads as a list.
std::string Describe(const InputEvent& event) {
    // The casts drop the fraction, so (5.9, 6.2) would print as "(5,6)"; the tests below use whole
    // coordinates to keep the text exact.
    const auto at = [&event] {
        return " (" + std::to_string(static_cast<int>(event.position.x)) + "," +
               std::to_string(static_cast<int>(event.position.y)) + ")";
    };
    switch (event.kind) {
    case InputEventKind::ButtonDown:
        return "button down " + std::to_string(event.button);
    case InputEventKind::ButtonUp:
        return "button up " + std::to_string(event.button);
    case InputEventKind::PointerMoved:
        return "pointer" + at();
    case InputEventKind::KeyDown:
        return "key down " + std::to_string(static_cast<int>(event.key));
    case InputEventKind::KeyUp:
        return "key up " + std::to_string(static_cast<int>(event.key));
    case InputEventKind::TouchBegan:
        return "touch began " + std::to_string(event.fingerId) + at();
    case InputEventKind::TouchMoved:
        return "touch moved " + std::to_string(event.fingerId) + at();
    case InputEventKind::TouchEnded:
        return "touch ended " + std::to_string(event.fingerId) + at();
    case InputEventKind::FocusLost:
        return "focus lost";
    }
    return "?";
}

// Each call starts with an empty buffer, so the lines are what this one poll added. Polling also
// moves the script forward, so a test polls a frame once and in rising order.
std::vector<std::string> PollAll(ScriptedInput& script, std::int64_t frame) {
    InputEventBuffer buffer;
    script.Poll(frame, buffer);
    std::vector<std::string> lines;
    for (const InputEvent& event : buffer) {
        lines.push_back(Describe(event));
    }
    return lines;
}

// Key codes as Describe prints them, so the expected lists don't depend on the enum's numeric
// values.
const std::string W = std::to_string(static_cast<int>(Key::W));
const std::string A = std::to_string(static_cast<int>(Key::A));

TEST(ScriptedInput, DeliversEachFramesEntriesInTheOrderTheyWereAdded) {
    ScriptedInput script;
    script.KeyDownAt(3, Key::W);
    // Added after an entry for frame 3 but due earlier: the frame decides first, and the order of
    // adding counts only within a frame.
    script.KeyDownAt(1, Key::A);
    script.TapAt(3, {1.0f, 2.0f});
    script.HoldBetween(2, 4, {5.0f, 6.0f});
    script.KeyUpAt(3, Key::W);
    script.EventAt(3, InputEvent::TouchBegan(4, {7.0f, 8.0f}));

    EXPECT_EQ(PollAll(script, 1), (std::vector<std::string>{"key down " + A}));
    EXPECT_EQ(PollAll(script, 2), (std::vector<std::string>{"pointer (5,6)", "button down 0"}));
    // The tap unfolds into move, press and release between W's down and up, where it was added.
    // The hold adds nothing here, as it presses in frame 2 and releases in frame 4.
    EXPECT_EQ(PollAll(script, 3),
              (std::vector<std::string>{"key down " + W, "pointer (1,2)", "button down 0", "button up 0",
                                        "key up " + W, "touch began 4 (7,8)"}));
    EXPECT_EQ(PollAll(script, 4), (std::vector<std::string>{"button up 0"}));
    EXPECT_TRUE(PollAll(script, 5).empty());
    EXPECT_EQ(script.PendingCount(), 0);
}

TEST(ScriptedInput, NeverDeliversEntriesForFramesAlreadyPassed) {
    ScriptedInput script;
    script.KeyDownAt(3, Key::A);
    script.KeyDownAt(4, Key::A);
    script.KeyDownAt(6, Key::W);

    EXPECT_TRUE(PollAll(script, 1).empty());
    // Written for the frame just polled and for one before it.
    script.KeyDownAt(1, Key::W);
    script.KeyDownAt(0, Key::W);
    // Still the entries for frames 3, 4 and 6; the two late ones don't count as pending.
    EXPECT_EQ(script.PendingCount(), 3);

    // The caller jumps from frame 1 to 5: frames 3 and 4 are passed.
    EXPECT_TRUE(PollAll(script, 5).empty());
    // Only W down for frame 6 is left: skipped entries are dropped, not handed over late.
    EXPECT_EQ(script.PendingCount(), 1);
    script.KeyDownAt(4, Key::W);
    script.KeyUpAt(6, Key::W);

    // A late W press that had been kept would show up here as an extra "key down".
    EXPECT_EQ(PollAll(script, 6), (std::vector<std::string>{"key down " + W, "key up " + W}));
    EXPECT_EQ(script.PendingCount(), 0);
}

} // namespace
} // namespace sky::platform
