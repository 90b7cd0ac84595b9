// What every runner shares, with no display: the pointer clicking interface buttons (press and
// release over the same button), and the headless render step, which must leave a scene's
// frames exactly as they are without any backend.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/ButtonPointer.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RectLayout.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using testing::TestWorld;

// Counts clicks through the button's own action list. Describe registers Count under a name,
// because the action refers to it by string and not by function pointer.
class Counter : public Component {
public:
    int clicks = 0;
    void Count() { ++clicks; }
    static void Describe(TypeInfo<Counter>& t) { t.Operation("Count", &Counter::Count); }
};

// A 720 x 1280 screen with a button covering x 260..460, y 100..200 (pixels from the bottom).
class Pointer : public TestWorld {
protected:
    Pointer() {
        ButtonPointer::Of(world);
        Entity& hud = world.CreateEntity("HUD");
        hud.AddComponent<Canvas>();
        Entity& play = hud.CreateChild("Play");
        auto& layout = play.AddComponent<RectLayout>();
        // Both anchors sit at the middle of the bottom edge, x = 360 on a 720 wide screen. The 200
        // x 100 size centred on the offset of 150 then gives x 260 to 460 and y 100 to 200.
        layout.anchorMin = layout.anchorMax = {0.5f, 0.0f};
        layout.anchoredPosition = {0.0f, 150.0f};
        layout.sizeDelta = {200.0f, 100.0f};
        button = &play.AddComponent<Button>();
        counter = &play.AddComponent<Counter>();
        // The string must match the name given in Counter::Describe.
        button->onClick.actions.push_back({Ref<Object>(*counter), "Count", {}});
    }

    // The button's centre. OffButton keeps the same x but lies 400 pixels above the button's top
    // edge.
    static constexpr glm::vec2 OnButton{360.0f, 150.0f};
    static constexpr glm::vec2 OffButton{360.0f, 600.0f};
    Button* button = nullptr;
    Counter* counter = nullptr;
};

TEST_F(Pointer, AReleaseOverThePressedButtonClicksItOnce) {
    // Input is scheduled by frame number before stepping: the first four steps end with the button
    // still held, and the next three pass the release at frame 5.
    input.PressAt(2, OnButton);
    input.ReleaseAt(5);
    StepFrames(4);
    EXPECT_EQ(counter->clicks, 0) << "holding is not clicking";
    EXPECT_EQ(ButtonPointer::Of(world).GetPressedButton(), button);
    StepFrames(3);
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(ButtonPointer::Of(world).GetPressedButton(), nullptr);
}

TEST_F(Pointer, OnlyAPressAndReleaseOnTheSameShownButtonClick) {
    const struct {
        const char* name;
        glm::vec2 press;
        glm::vec2 release;
        float alpha;
        int clicks;
    } rows[] = {
        {"tap on the button", OnButton, OnButton, 1.0f, 1},
        {"dragged off before release", OnButton, OffButton, 1.0f, 0},
        {"pressed elsewhere, released on it", OffButton, OnButton, 1.0f, 0},
        {"faded out completely", OnButton, OnButton, 0.0f, 0},
    };
    auto& fade = button->GetEntity().AddComponent<FadeGroup>();
    // Later requests are numbered from the current frame, so each row's input lies ahead of the
    // world. A row uses three frames, and this counter must advance by as many as are stepped.
    std::int64_t frame = Frame();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fade.alpha = row.alpha;
        counter->clicks = 0;
        input.PressAt(frame + 1, row.press);
        // The move shares the release's frame, so the release happens at the row's second
        // position. In the drag row the press is at y 150 and the release at y 600.
        input.MovePointerAt(frame + 2, row.release);
        input.ReleaseAt(frame + 2);
        StepFrames(3);
        frame += 3;
        EXPECT_EQ(counter->clicks, row.clicks);
    }
    // A tap inside one frame clicks too.
    fade.alpha = 1.0f;
    counter->clicks = 0;
    // Press and release fall in the same frame, so a single step has to be enough for the click.
    input.TapAt(frame + 1, OnButton);
    StepFrames(1);
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(Pointer, AButtonDestroyedWhileHeldIsNotClicked) {
    input.PressAt(1, OnButton);
    input.ReleaseAt(4);
    StepFrames(2);
    // Destroyed between the press at frame 1 and the release at frame 4. The counter belongs to
    // the same entity and goes with it, so the check below asks the pointer and does not read
    // clicks.
    world.Destroy(button->GetEntity());
    StepFrames(3);
    EXPECT_EQ(ButtonPointer::Of(world).GetPressedButton(), nullptr);
}

TEST(HeadlessBackend, RunsTheSameFramesAsNoBackendAtAll) {
    // Two worlds with the same requests, one drawing through the headless backend.
    World bare;
    World headless;
    RenderSystem::Of(headless).SetBackend(std::make_unique<HeadlessBackend>());
    // The worlds are not compared with each other: both are held to the same expected figures, one
    // with a backend set and one without.
    for (World* world : {&bare, &headless}) {
        Screen& screen = RenderSystem::Of(*world).GetScreen();
        screen.SetResolution(540, 960, FullScreenMode::FullScreenWindow);
        world->Step();
        EXPECT_EQ(screen.GetWidth(), 540);
        EXPECT_EQ(screen.GetHeight(), 960);
        // One step has taken up the request, so nothing is left pending before the second one is
        // made.
        EXPECT_FALSE(screen.PendingRequest().has_value());
        screen.SetResolution(300, 400, FullScreenMode::Windowed);
        world->Step();
        EXPECT_EQ(screen.GetMode(), FullScreenMode::Windowed);
        // One frame per step, counted with or without a backend.
        EXPECT_EQ(RenderSystem::Of(*world).FramesRendered(), 2);
    }
}

} // namespace
} // namespace sky::platform
