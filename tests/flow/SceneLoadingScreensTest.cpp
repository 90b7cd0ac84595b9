// The loading screens as a player watches them: nothing moves for the first second, then the bar
// fills and the percentage climbs in whole steps; a scene loaded on its own comes in as soon as it
// is ready, one loaded by a control waits with a full bar and "PRESS SPACE TO CONTINUE" until
// Space goes down.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flow/ChangeSceneAsync.h"
#include "flow/ChangeSceneAsyncImg.h"
#include "flow/FlowTypes.h"
#include "platform/core/Entity.h"
#include "platform/core/Ref.h"
#include "platform/scenefile/ContentLibrary.h"
#include "platform/scenefile/ContentSource.h"
#include "platform/scenefile/EngineTypes.h"
#include "platform/services/SceneLoadOperation.h"
#include "platform/services/SceneLoading.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace sky::flow {
namespace {

using namespace platform;
using testing::TestWorld;

constexpr const char* Prompt = "PRESS SPACE TO CONTINUE";
// What the screen's text reads before the loader touches it.
constexpr const char* Untouched = "...";
// One second of game time.
constexpr int SecondFrames = 60;

// The scene being loaded: a few islands for the loader to build over several frames, and a
// marker to tell it has arrived.
std::string IslandsScene() {
    std::string text = R"({"kind": "scene", "entities": [{"name": "Arrived"})";
    for (int i = 0; i < 20; ++i) {
        text += R"(, {"name": "Island)" + std::to_string(i) + R"("})";
    }
    return text + "]}";
}

// One frame of the screen as the player saw it, with the progress the loader read in it.
struct Seen {
    std::int64_t frame = 0;
    float progress = 0.0f;
    float bar = 0.0f;
    std::string text;
};

// The whole number N of a text "N%", or -1 for any other text.
int Percent(const std::string& text) {
    int value = -1;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last + 1 == end && *last == '%' ? value : -1;
}

// Sits in the loading scene and notes, each frame after the routines and before the frame is
// drawn, what the screen shows and the progress the loader read (the loading system moves it on
// only at the very end of the frame).
class ScreenWatcher : public Component {
public:
    Ref<ChangeSceneAsyncImg> loader;
    std::vector<Seen>* seen = nullptr;

    void LateUpdate() override {
        const SceneLoadOperation* load = loader->sceneAO.get();
        seen->push_back({GetWorld().GetTime().FrameCount(), load != nullptr ? load->Progress() : 0.0f,
                         loader->loadingProgbar->GetFillAmount(), loader->loadingText->text});
    }
};

class LoadingScreenTest : public TestWorld {
protected:
    LoadingScreenTest() {
        RegisterEngineTypes();
        RegisterFlowTypes();
        auto content = std::make_unique<MemoryContent>();
        content->Add("scenes/Islands.json", IslandsScene());
        files = content.get();
        world.AddSystem<ContentLibrary>(std::move(content));
        // A load of a dozen frames or so, so the percentage has room to climb.
        SceneLoading::Of(world).entitiesPerFrame = 2;
    }

    // The loading scene: a loader on its own entity, and the screen it shows (hidden when asked).
    struct LoadingScene {
        Entity* loader = nullptr;
        Entity* ui = nullptr;
        Text* text = nullptr;
    };
    LoadingScene BuildScreen(bool screenVisible) {
        LoadingScene screen;
        screen.loader = &world.CreateEntity("Loader");
        screen.ui = &world.CreateEntity("Screen");
        screen.text = &screen.ui->CreateChild("Percent").AddComponent<Text>();
        screen.text->text = Untouched;
        screen.ui->SetActive(screenVisible);
        return screen;
    }
    ChangeSceneAsyncImg& BuildImgLoader(bool startsItself) {
        const LoadingScene screen = BuildScreen(startsItself);
        ChangeSceneAsyncImg& loader = screen.loader->AddComponent<ChangeSceneAsyncImg>();
        Image& bar = screen.ui->CreateChild("Bar").AddComponent<Image>();
        bar.SetFillAmount(0.0f);
        loader.loadingUI = *screen.ui;
        loader.loadingProgbar = bar;
        loader.loadingText = *screen.text;
        loader.sceneName = "Islands";
        // Switched off, it does not load at start and waits for a control.
        loader.SetEnabled(startsItself);
        return loader;
    }
    ChangeSceneAsync& BuildSliderLoader() {
        const LoadingScene screen = BuildScreen(false);
        ChangeSceneAsync& loader = screen.loader->AddComponent<ChangeSceneAsync>();
        loader.loadingUI = *screen.ui;
        loader.loadingProgbar = screen.ui->CreateChild("Bar").AddComponent<Slider>();
        loader.loadingText = *screen.text;
        return loader;
    }

    [[nodiscard]] bool Arrived() const { return world.Find("Arrived") != nullptr; }

    MemoryContent* files = nullptr;
};

// The automatic load, whether at start or asked for with AutoLoadTrigger: untouched for a second,
// then whole percents that never go back, "100%" with a full bar from 0.9, and the new scene in
// the next frame with nobody touching anything.
TEST_F(LoadingScreenTest, AnAutomaticLoadClimbsInWholePercentsAndComesInAtNinetyWithoutInput) {
    struct Case {
        const char* name;
        // Frames stepped before AutoLoadTrigger is called; -1 loads at start.
        int triggerAfter;
    };
    for (const Case& c : {Case{"at start", -1}, Case{"by AutoLoadTrigger", 20}}) {
        SCOPED_TRACE(c.name);
        ChangeSceneAsyncImg& loader = BuildImgLoader(c.triggerAfter < 0);
        const Ref<Entity> loaderEntity(loader.GetEntity());
        std::int64_t requestFrame = 1;
        if (c.triggerAfter >= 0) {
            StepFrames(c.triggerAfter);
            // Called between frames, at the game time of the frame just done.
            requestFrame = Frame();
            loader.AutoLoadTrigger();
        }

        std::vector<Seen> frames;
        ScreenWatcher& watcher = world.CreateEntity("Watcher").AddComponent<ScreenWatcher>();
        watcher.loader = loader;
        watcher.seen = &frames;
        ASSERT_TRUE(StepUntil([&] { return !loaderEntity; }, 300))
            << "the loading scene is still there after 5 s";
        EXPECT_TRUE(Arrived());
        EXPECT_EQ(input.PendingCount(), 0) << "no input was scripted";
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back().frame, Frame())
            << "the last frame drawn with the loading screen is the swap's";

        std::size_t first = 0;
        while (first < frames.size() && frames[first].text == Untouched) {
            EXPECT_EQ(frames[first].bar, 0.0f) << "frame " << frames[first].frame;
            ++first;
        }
        ASSERT_LT(first, frames.size());
        EXPECT_EQ(frames[first].frame, requestFrame + SecondFrames) << "the first progress shows a second on";
        EXPECT_EQ(frames[first].text, "0%");

        int previous = -1;
        int steps = 0;
        for (std::size_t i = first; i < frames.size(); ++i) {
            const Seen& seen = frames[i];
            SCOPED_TRACE("frame " + std::to_string(seen.frame) + ", progress " +
                         std::to_string(seen.progress));
            if (seen.progress >= 0.9f) {
                EXPECT_EQ(seen.text, "100%");
                EXPECT_EQ(seen.bar, 1.0f);
                EXPECT_EQ(i + 1, frames.size()) << "ready and allowed: the swap comes at this frame's end";
                continue;
            }
            const int percent = Percent(seen.text);
            ASSERT_GE(percent, 0) << "\"" << seen.text << "\" is no whole percent";
            // The share done, taken up to the next whole number.
            EXPECT_GE(static_cast<float>(percent), seen.progress * 100.0f);
            EXPECT_LT(static_cast<float>(percent - 1), seen.progress * 100.0f);
            EXPECT_FLOAT_EQ(seen.bar, seen.progress);
            EXPECT_GE(percent, previous);
            steps += percent > previous ? 1 : 0;
            previous = percent;
        }
        EXPECT_EQ(frames.back().text, "100%");
        EXPECT_GE(steps, 5) << "the percentage climbs through the load";

        // The islands scene is the current one now; the next case starts its own loading scene.
        world.ReplaceScene({});
    }
}

// What a held load's screen shows and what lets the scene in, for both loaders.
struct HeldScreen {
    std::function<float()> bar;
    const Text* text = nullptr;
    Entity* ui = nullptr;
    std::function<const SceneLoadOperation*()> load;
    // Asks for "Islands" the way a bound control would.
    std::function<void()> request;
    // The text right after the request.
    std::string textAtRequest;
};

// Held: after the bar fills the prompt stays, whatever went on before it was ready, and the
// frame in which Space goes down lets the scene in.
TEST_F(LoadingScreenTest, AHeldLoadShowsAFullBarAndThePromptUntilSpaceGoesDown) {
    struct Case {
        const char* name;
        std::function<HeldScreen()> build;
    };
    const Case cases[] = {
        {"ChangeSceneAsyncImg",
         [&] {
             ChangeSceneAsyncImg& loader = BuildImgLoader(false);
             return HeldScreen{[&loader] { return loader.loadingProgbar->GetFillAmount(); },
                               loader.loadingText.Get(),
                               loader.loadingUI.Get(),
                               [&loader] { return loader.sceneAO.get(); },
                               [&loader] { loader.ChangeScene("Islands"); },
                               Untouched};
         }},
        {"ChangeSceneAsync",
         [&] {
             ChangeSceneAsync& loader = BuildSliderLoader();
             return HeldScreen{[&loader] { return loader.loadingProgbar->GetValue(); },
                               loader.loadingText.Get(),
                               loader.loadingUI.Get(),
                               [&loader] { return loader.sceneAO.get(); },
                               [&loader] { loader.ChangeScene("Islands"); },
                               "LOADING..."};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeldScreen screen = c.build();
        const Ref<Entity> ui(*screen.ui);
        StepFrames(10);
        ASSERT_FALSE(ui->IsActiveSelf());
        const std::int64_t requestFrame = Frame();
        screen.request();
        EXPECT_TRUE(ui->IsActiveSelf()) << "the screen shows at once";
        EXPECT_EQ(screen.text->text, screen.textAtRequest);

        // A press during the first second and one held down from before the scene is ready count
        // for nothing: only a press once the prompt is up lets the scene in.
        input.KeyDownAt(requestFrame + 20, Key::Space);
        input.KeyUpAt(requestFrame + 21, Key::Space);
        input.KeyDownAt(requestFrame + SecondFrames + 1, Key::Space);
        std::int64_t firstProgress = 0;
        while (screen.text->text != Prompt && Frame() < requestFrame + 300) {
            world.Step();
            if (firstProgress == 0 && screen.bar() > 0.0f) {
                firstProgress = Frame();
            }
        }
        ASSERT_EQ(screen.text->text, Prompt);
        EXPECT_GT(firstProgress, requestFrame + SecondFrames) << "nothing shows before a second is up";
        const SceneLoadOperation* load = screen.load();
        ASSERT_NE(load, nullptr);

        for (int i = 0; i < 3 * SecondFrames; ++i) {
            world.Step();
            ASSERT_TRUE(ui) << "the scene came in without a press, frame " << Frame();
            EXPECT_EQ(screen.text->text, Prompt);
            EXPECT_EQ(screen.bar(), 1.0f);
        }
        EXPECT_EQ(load->Progress(), 0.9f);
        EXPECT_FALSE(Arrived());

        input.KeyUpAt(Frame() + 1, Key::Space);
        StepFrames(5);
        ASSERT_TRUE(ui) << "letting go of Space is no press";
        const std::int64_t pressFrame = Frame() + 1;
        input.KeyDownAt(pressFrame, Key::Space);
        world.Step();
        EXPECT_FALSE(ui) << "the scene comes in at the end of the frame Space went down in";
        EXPECT_TRUE(Arrived());
        EXPECT_EQ(Frame(), pressFrame);

        // The islands scene is the current one now; the next case starts its own loading scene.
        world.ReplaceScene({});
    }
}

// A control tapped twice starts a second load while the first is held: one scene loads at a time,
// so it is turned down, and the first still comes in on Space.
TEST_F(LoadingScreenTest, ASecondRequestDuringAHeldLoadLeavesTheFirstToComeInOnSpace) {
    ChangeSceneAsync& loader = BuildSliderLoader();
    const Ref<Entity> ui(*loader.loadingUI.Get());
    loader.ChangeScene("Islands");
    StepFrames(30);
    loader.ChangeScene("Islands");
    ASSERT_TRUE(StepUntil([&] { return loader.loadingText->text == Prompt; }, 300));
    StepFrames(SecondFrames);
    EXPECT_TRUE(log.Contains("one scene loads at a time"));

    input.KeyDownAt(Frame() + 1, Key::Space);
    world.Step();
    EXPECT_FALSE(ui);
    EXPECT_TRUE(Arrived());
}

// Without its bar a loader still does its job, and says once what it is missing.
TEST_F(LoadingScreenTest, WithoutABarTheSceneStillComesInAndTheLogSaysSoOnce) {
    ChangeSceneAsyncImg& loader = BuildImgLoader(true);
    loader.loadingProgbar = nullptr;
    const Ref<Entity> loaderEntity(loader.GetEntity());
    ASSERT_TRUE(StepUntil([&] { return !loaderEntity; }, 300));
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(log.CountExactly("LOADING: [Loader] has no loadingProgbar; the scene loads without a bar"), 1);
}

// The loaders as a scene file sets them up: a button bound to ChangeScene with the scene's name.
TEST_F(LoadingScreenTest, AButtonBoundToChangeSceneLoadsTheNamedSceneFromAFile) {
    files->Add("scenes/Travel.json", R"({"kind": "scene", "entities": [
        {"name": "Loader", "components": [{"type": "ChangeSceneAsync", "fields": {
            "loadingUI": "Screen", "loadingProgbar": "Screen/Bar:Slider", "loadingText": "Screen/Note:Text"}}]},
        {"name": "Screen", "active": false, "children": [
            {"name": "Bar", "components": [{"type": "Slider"}]},
            {"name": "Note", "components": [{"type": "Text"}]}]},
        {"name": "Go", "components": [{"type": "Button", "fields": {"onClick": {"actions": [
            {"target": "Loader:ChangeSceneAsync", "operation": "ChangeScene", "argument": "Islands"}]}}}]}]})");
    const ProblemList problems = world.GetSystem<ContentLibrary>()->LoadScene("scenes/Travel.json", world);
    ASSERT_TRUE(problems.Empty()) << problems.Lines().front();
    world.Step();
    ASSERT_TRUE(world.Find("Go")->GetComponent<Button>()->Click());
    EXPECT_TRUE(world.Find("Screen")->IsActiveSelf());
    ASSERT_TRUE(
        StepUntil([&] { return world.Find("Screen/Note")->GetComponent<Text>()->text == Prompt; }, 300));
    input.KeyDownAt(Frame() + 1, Key::Space);
    world.Step();
    EXPECT_TRUE(Arrived());
    EXPECT_EQ(world.Find("Loader"), nullptr);
}

} // namespace
} // namespace sky::flow
