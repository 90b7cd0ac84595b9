// The window's input: SDL events pushed into the queue the window loop drains, fed to SdlInput,
// and latched by the input model, frame by frame, give the same state as the scripted input of
// the same frames: the primary button's down, held and up, the pointer in screen pixels from
// the bottom-left, touches, keys and axes, and focus loss. (The thrower that reacts to a press
// comes later; the input model's state is what it will read.)
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/backend/window/SdlInput.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

namespace sky::platform {
namespace {

// The window the events come from: a 720 x 1280 portrait window, one point per pixel.
constexpr int WindowWidth = 720;
constexpr int WindowHeight = 1280;

// Where SDL's top-left window point lands in the input model's bottom-left pixels.
glm::vec2 Pixel(int x, int yFromTop) {
    return {static_cast<float>(x), static_cast<float>(WindowHeight - 1 - yFromTop)};
}

SDL_Event MouseMotion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = code;
    event.key.repeat = repeat;
    return event;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

// What a frame's input looks like to the game, for comparing two sources.
struct Seen {
    bool down;
    bool held;
    bool up;
    glm::vec2 pointer;
    int touches;
    float horizontal;
    bool space;

    friend bool operator==(const Seen&, const Seen&) = default;
};

std::string Describe(const Seen& s) {
    return std::string("down ") + (s.down ? "1" : "0") + " held " + (s.held ? "1" : "0") + " up " +
           (s.up ? "1" : "0") + " pointer (" + std::to_string(s.pointer.x) + ", " +
           std::to_string(s.pointer.y) + ") touches " + std::to_string(s.touches) + " horizontal " +
           std::to_string(s.horizontal) + " space " + (s.space ? "1" : "0");
}

Seen Read(const Input& input) {
    return {input.GetMouseButtonDown(0), input.GetMouseButton(0), input.GetMouseButtonUp(0),
            input.MousePosition(),       input.TouchCount(),      input.GetAxis("Horizontal"),
            input.GetKey(Key::Space)};
}

class WindowInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        sdl.SetWindowSize({WindowWidth, WindowHeight}, {WindowWidth, WindowHeight});
        fromWindow.SetBackend(&sdl);
        fromScript.SetBackend(&script);
    }

    // Plays both sources frame by frame: each frame's SDL events are pushed onto SDL's queue,
    // drained into SdlInput the way the window loop does, then both inputs latch the frame.
    void Play(const std::map<std::int64_t, std::vector<SDL_Event>>& events, std::int64_t frames) {
        for (std::int64_t frame = 1; frame <= frames; ++frame) {
            if (const auto found = events.find(frame); found != events.end()) {
                for (SDL_Event event : found->second) {
                    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
                }
            }
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
                sdl.Handle(event);
            }
            fromWindow.Latch(frame);
            fromScript.Latch(frame);
            const Seen window = Read(fromWindow);
            const Seen scripted = Read(fromScript);
            EXPECT_EQ(window, scripted) << "frame " << frame << "\n  window:   " << Describe(window)
                                        << "\n  scripted: " << Describe(scripted);
            seen.push_back(window);
        }
    }

    SdlInput sdl;
    ScriptedInput script;
    Input fromWindow;
    Input fromScript;
    std::vector<Seen> seen;
};

TEST_F(WindowInput, AMousePressHoldAndReleaseMatchTheScriptFrameByFrame) {
    script.MovePointerAt(1, Pixel(100, 200));
    script.PressAt(3, Pixel(110, 210));
    script.MovePointerAt(4, Pixel(150, 300));
    script.MovePointerAt(5, Pixel(200, 400));
    script.ReleaseAt(7);
    script.TapAt(9, Pixel(50, 60));

    Play({{1, {MouseMotion(90, 190), MouseMotion(100, 200)}},
          {3, {MouseButton(SDL_MOUSEBUTTONDOWN, 110, 210)}},
          {4, {MouseMotion(150, 300)}},
          // A right click while the primary is held is not the primary button.
          {5, {MouseMotion(200, 400), MouseButton(SDL_MOUSEBUTTONDOWN, 200, 400, SDL_BUTTON_RIGHT)}},
          {7, {MouseButton(SDL_MOUSEBUTTONUP, 200, 400)}},
          {9, {MouseButton(SDL_MOUSEBUTTONDOWN, 50, 60), MouseButton(SDL_MOUSEBUTTONUP, 50, 60)}}},
         10);

    ASSERT_EQ(seen.size(), 10u);
    EXPECT_TRUE(seen[2].down && seen[2].held);
    EXPECT_TRUE(seen[5].held && !seen[5].down && !seen[5].up);
    EXPECT_TRUE(seen[6].up && !seen[6].held);
    EXPECT_TRUE(seen[8].down && seen[8].up && !seen[8].held) << "a tap within one frame shows both";
    EXPECT_EQ(seen[0].pointer, glm::vec2(100.0f, 1079.0f)) << "rows count from the bottom";
    EXPECT_TRUE(fromWindow.GetMouseButton(1)) << "SDL's right button is the model's button 1";
}

TEST_F(WindowInput, TheFirstFingerIsThePrimaryButtonAndLaterFingersOnlyTouch) {
    // Fingers come in fractions of the window: (0.5, 0.25) is pixel (360, 320) from the top.
    const glm::vec2 first = Pixel(360, 320);
    const glm::vec2 moved = Pixel(540, 640);
    const glm::vec2 second = Pixel(72, 1152);
    script.EventAt(2, InputEvent::TouchBegan(7, first));
    script.PressAt(2, first);
    script.EventAt(3, InputEvent::TouchBegan(9, second));
    script.EventAt(4, InputEvent::TouchMoved(7, moved));
    script.MovePointerAt(4, moved);
    script.EventAt(5, InputEvent::TouchEnded(9, second));
    script.EventAt(6, InputEvent::TouchEnded(7, moved));
    script.ReleaseAt(6);

    Play({{2, {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f)}},
          {3, {Finger(SDL_FINGERDOWN, 9, 0.1f, 0.9f)}},
          {4, {Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f)}},
          {5, {Finger(SDL_FINGERUP, 9, 0.1f, 0.9f)}},
          {6, {Finger(SDL_FINGERUP, 7, 0.75f, 0.5f)}}},
         7);

    EXPECT_TRUE(seen[1].down);
    EXPECT_FALSE(seen[2].down) << "a second finger does not press again";
    EXPECT_EQ(seen[2].touches, 2);
    EXPECT_EQ(seen[3].pointer, moved) << "the pointer follows the primary finger";
    EXPECT_TRUE(seen[4].held) << "lifting the second finger keeps the press";
    EXPECT_TRUE(seen[5].up);
}

TEST_F(WindowInput, KeysFeedTheAxesAndRepeatsAreNotNewPresses) {
    script.KeyDownAt(1, Key::A);
    script.KeyDownAt(2, Key::RightArrow);
    script.KeyUpAt(3, Key::A);
    script.KeyDownAt(4, Key::Space);
    script.KeyUpAt(5, Key::Space);
    script.KeyUpAt(5, Key::RightArrow);

    Play({{1, {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1)}},
          {2, {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RIGHT), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1)}},
          {3, {KeyEvent(SDL_KEYUP, SDL_SCANCODE_A)}},
          {4, {KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE)}},
          {5, {KeyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE), KeyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT)}}},
         5);

    const float horizontal[] = {-1.0f, 0.0f, 1.0f, 1.0f, 0.0f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].horizontal, horizontal[i]) << "frame " << i + 1;
    }
    EXPECT_TRUE(seen[3].space);
}

TEST_F(WindowInput, LosingFocusReleasesEverythingAndIgnoresThePlayerUntilItComesBack) {
    script.PressAt(1, Pixel(10, 10));
    script.KeyDownAt(1, Key::D);
    script.EventAt(3, InputEvent::FocusLost());
    script.PressAt(5, Pixel(20, 20));

    Play({{1, {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_D)}},
          {3, {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), MouseMotion(500, 500)}},
          // The release of the button happened away from the window; it never arrives here.
          {4, {MouseButton(SDL_MOUSEBUTTONDOWN, 30, 30)}},
          {5, {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), MouseButton(SDL_MOUSEBUTTONDOWN, 20, 20)}}},
         5);

    EXPECT_TRUE(seen[2].up && !seen[2].held) << "focus loss releases the held button";
    EXPECT_EQ(seen[2].horizontal, 0.0f) << "and the held key";
    EXPECT_EQ(seen[2].pointer, Pixel(10, 10)) << "motion over an unfocused window is not play";
    EXPECT_FALSE(seen[3].down);
    EXPECT_TRUE(seen[4].down);
}

TEST_F(WindowInput, ADenseDisplayMapsWindowPointsOntoDrawablePixels) {
    // A window of 360 x 640 points drawn into 720 x 1280 pixels: a point is two pixels.
    sdl.SetWindowSize({360, 640}, {WindowWidth, WindowHeight});
    script.MovePointerAt(1, {200.0f, static_cast<float>(WindowHeight - 1 - 300)});

    Play({{1, {MouseMotion(100, 150)}}}, 1);
    EXPECT_EQ(seen[0].pointer, glm::vec2(200.0f, 979.0f));
}

} // namespace
} // namespace sky::platform
