#include "flow/ChangeSceneAsync.h"

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/SceneLoading.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace sky::flow {

using namespace platform;

void ChangeSceneAsync::ChangeScene(const std::string& name) {
    ReportMissingWidgets();
    if (Entity* screen = loadingUI.Get()) {
        screen->SetActive(true);
    }
    if (Text* text = loadingText.Get()) {
        text->text = "LOADING...";
    }
    StartRoutine(LoadSceneRoutine(name));
}

Routine ChangeSceneAsync::LoadSceneRoutine(std::string name) {
    co_await Seconds(1.0);
    // NOTE: the routine watches the operation it asked for, not sceneAO: a second request while
    // this load runs is refused (one scene loads at a time) and takes sceneAO over, and must not
    // leave this held scene without anyone to let it in.
    const std::shared_ptr<SceneLoadOperation> operation = SceneLoading::Of(GetWorld()).LoadSceneAsync(name);
    operation->allowSceneActivation = false;
    sceneAO = operation;
    // Ends with the load: a failed one here, a successful one by replacing this scene, routine
    // and all, at the end of the frame the player lets it in.
    while (!operation->IsDone()) {
        const float progress = operation->Progress();
        Slider* bar = loadingProgbar.Get();
        if (bar != nullptr) {
            bar->SetValue(progress);
        }
        if (progress >= LOAD_READY_PERCENTAGE) {
            if (bar != nullptr) {
                bar->SetValue(1.0f);
            }
            if (Text* text = loadingText.Get()) {
                text->text = "PRESS SPACE TO CONTINUE";
            }
            if (GetWorld().GetInput().GetKeyDown(Key::Space)) {
                operation->allowSceneActivation = true;
            }
        }
        co_await NextFrame{};
    }
}

void ChangeSceneAsync::ReportMissingWidgets() {
    if (reportedMissing_) {
        return;
    }
    reportedMissing_ = true;
    if (!loadingUI) {
        Log::Error(LogTag{"LOADING", GetName()}, "has no loadingUI; the scene loads with no screen shown");
    }
    if (!loadingProgbar) {
        Log::Error(LogTag{"LOADING", GetName()}, "has no loadingProgbar; the scene loads without a bar");
    }
    if (!loadingText) {
        Log::Error(LogTag{"LOADING", GetName()},
                   "has no loadingText; the scene loads without saying to press Space");
    }
}

void ChangeSceneAsync::Describe(TypeInfo<ChangeSceneAsync>& t) {
    t.Field("loadingUI", &ChangeSceneAsync::loadingUI);
    t.Field("loadingProgbar", &ChangeSceneAsync::loadingProgbar);
    t.Field("loadingText", &ChangeSceneAsync::loadingText);
    t.Operation("ChangeScene", &ChangeSceneAsync::ChangeScene);
}

} // namespace sky::flow
