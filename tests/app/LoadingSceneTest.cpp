// The game's loading scene as a player meets it: its screen fits a phone held upright and a
// desktop window alike, it fills its bar in whole percents and goes on to the game's scene by
// itself, and the window, drawing for real offscreen, starts in it and ends in the game's scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OffscreenWindow.h"
#include "flow/ChangeSceneAsyncImg.h"
#include "flow/MyGameManager.h"
#include "platform/backend/gl/FrameCapture.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/window/TtfGlyphRasterizer.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderSystem.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "runner/GameTypes.h"
#include "support/TestWorld.h"

namespace sky::platform {
namespace {

using flow::ChangeSceneAsyncImg;
using testing::TestWorld;

constexpr const char* LoadingScene = "scenes/Loading.json";
// The widgets a player reads, top to bottom.
constexpr const char* Widgets[] = {"LoadingUI/Title", "LoadingUI/Subtitle", "LoadingUI/Bar",
                                   "LoadingUI/Percent", "LoadingUI/Tip"};

// The whole number N of a text "N%", or -1 for any other text.
int Percent(const std::string& text) {
    if (text.size() < 2 || text.back() != '%') {
        return -1;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() + text.size() - 1 ? static_cast<int>(value) : -1;
}

class LoadingSceneTest : public TestWorld {
protected:
    void LoadTheLoadingScene() {
        runner::RegisterGameTypes();
        auto& library = world.AddSystem<ContentLibrary>(std::make_unique<DirectoryContent>(SKY_CONTENT_DIR));
        const ProblemList problems = library.LoadScene(LoadingScene, world);
        ASSERT_TRUE(problems.Empty()) << problems.Lines().front();
        Entity* loader = world.Find("Loader");
        ASSERT_NE(loader, nullptr);
        screen = loader->GetComponent<ChangeSceneAsyncImg>();
        ASSERT_NE(screen, nullptr);
    }

    // Steps until the game's scene is in, noting the loading screen's text after every frame it
    // was still up (the frame that swaps the scenes ends without it); false if the game's scene
    // is not in within five seconds.
    bool StepIntoTheGame(std::vector<std::string>& texts, const std::function<void()>& afterFrame = {}) {
        const Ref<Text> text(*screen->loadingText.Get());
        for (int frame = 0; frame < 300; ++frame) {
            world.Step();
            if (afterFrame) {
                afterFrame();
            }
            if (flow::MyGameManager::Instance() != nullptr) {
                return true;
            }
            if (text) {
                texts.push_back(text->text);
            }
        }
        return false;
    }

    ChangeSceneAsyncImg* screen = nullptr;
};

TEST_F(LoadingSceneTest, ItLoadsTheGameSceneByItselfFillingItsBarInWholePercents) {
    LoadTheLoadingScene();
    EXPECT_EQ(screen->sceneName, "SampleScene");
    ASSERT_NE(screen->loadingProgbar.Get(), nullptr);
    ASSERT_NE(screen->loadingText.Get(), nullptr);
    const Ref<Entity> loader(screen->GetEntity());

    std::vector<std::string> texts;
    ASSERT_TRUE(StepIntoTheGame(texts)) << "still loading after five seconds";
    EXPECT_FALSE(loader) << "the loading scene is gone";
    EXPECT_NE(world.Find("GameManager"), nullptr);
    EXPECT_EQ(input.PendingCount(), 0) << "nobody pressed anything";

    int previous = -1;
    int shown = 0;
    for (const std::string& text : texts) {
        const int percent = Percent(text);
        ASSERT_GE(percent, 0) << "\"" << text << "\"";
        EXPECT_GE(percent, previous) << "\"" << text << "\" after " << previous << "%";
        shown += percent > previous ? 1 : 0;
        previous = percent;
    }
    EXPECT_GE(shown, 3) << "the percentage climbs as the game's scene is built";
}

// Every line and the bar on the screen, none over another, the bar in the middle: upright on a
// phone, on a taller phone and in a desktop window on its side.
TEST_F(LoadingSceneTest, ItsScreenFitsUprightPhonesAndAWideWindowWithNothingOverlapping) {
    LoadTheLoadingScene();
    for (const glm::vec2 size :
         {glm::vec2(720.0f, 1280.0f), glm::vec2(1080.0f, 2340.0f), glm::vec2(1280.0f, 720.0f)}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + " x " +
                     std::to_string(static_cast<int>(size.y)));
        std::vector<Rect> rects;
        for (const char* path : Widgets) {
            const Entity* widget = world.Find(path);
            ASSERT_NE(widget, nullptr) << path;
            const Rect rect = ComputeScreenRect(*widget, size);
            EXPECT_GE(rect.x, 0.0f) << path;
            EXPECT_GE(rect.y, 0.0f) << path;
            EXPECT_LE(rect.x + rect.width, size.x) << path;
            EXPECT_LE(rect.y + rect.height, size.y) << path;
            // Top to bottom in the order listed, so no two overlap.
            if (!rects.empty()) {
                EXPECT_LE(rect.y + rect.height, rects.back().y) << path << " reaches into the line above";
            }
            rects.push_back(rect);
        }
        const Rect bar = rects[2];
        EXPECT_NEAR(bar.Center().x, size.x / 2.0f, 1.0f);
        EXPECT_GE(bar.width, size.x * 0.2f) << "a bar a player sees at a glance";
    }
}

// The loading scene drawn for real in a hidden window. The window outlives every test's world,
// whose renderer frees its GL objects in the window's context.
class LoadingWindowTest : public LoadingSceneTest {
protected:
    static constexpr int Width = 360;
    static constexpr int Height = 640;

    static void SetUpTestSuite() { window_ = testing::OpenOffscreenWindow(Width, Height, windowError_); }
    static void TearDownTestSuite() { window_.reset(); }

    static inline std::unique_ptr<GameWindow> window_;
    static inline std::string windowError_;
};

// The window as a player starts it, on SDL's offscreen driver: the loading screen's bar drawn
// part filled mid-load, then the game's scene.
TEST_F(LoadingWindowTest, TheWindowStartsOnTheLoadingScreenAndEndsInTheGameScene) {
    ASSERT_NE(window_, nullptr) << "no GL context on SDL's offscreen driver (" << windowError_ << ")";
    std::string error;
    ASSERT_NE(GlRenderer::Install(world, *window_, error, std::make_unique<TtfGlyphRasterizer>()), nullptr)
        << error;
    LoadTheLoadingScene();
    const Ref<Image> fill(*screen->loadingProgbar.Get());
    const glm::vec2 size(Width, Height);
    const Rect bar = ComputeScreenRect(fill->GetEntity(), size);

    int partFilledFrames = 0;
    std::vector<std::string> texts;
    const bool inTheGame = StepIntoTheGame(texts, [&] {
        if (fill && fill->GetFillAmount() > 0.2f && fill->GetFillAmount() < 0.8f) {
            // Read before the swap, as the window loop does.
            const FramePixels frame = CaptureFrame(Width, Height);
            const glm::u8vec4 filled =
                frame.At(static_cast<int>(bar.x + 0.1f * bar.width), static_cast<int>(bar.Center().y));
            const glm::u8vec4 empty =
                frame.At(static_cast<int>(bar.x + 0.95f * bar.width), static_cast<int>(bar.Center().y));
            const glm::u8vec4 orange(std::lround(0.95f * 255), std::lround(0.45f * 255),
                                     std::lround(0.15f * 255), 255);
            EXPECT_LE(std::abs(filled.r - orange.r) + std::abs(filled.g - orange.g) +
                          std::abs(filled.b - orange.b),
                      6)
                << "the filled part of the bar is the fill's colour";
            EXPECT_GT(std::abs(empty.r - orange.r) + std::abs(empty.g - orange.g) +
                          std::abs(empty.b - orange.b),
                      60)
                << "the rest of the bar is not";
            ++partFilledFrames;
        }
        window_->Swap();
    });
    ASSERT_TRUE(inTheGame) << "still loading after five seconds";
    EXPECT_GE(partFilledFrames, 1) << "a frame was drawn with the bar part way";
    EXPECT_EQ(world.Find("Loader"), nullptr);
    EXPECT_NE(world.Find("GameManager"), nullptr);
}

} // namespace
} // namespace sky::platform
