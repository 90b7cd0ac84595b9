#include "flow/ChangeSceneAsyncImg.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Entity.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/services/SceneLoading.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sky::flow {

using namespace platform;

namespace {

constexpr const char* PressSpacePrompt = "PRESS SPACE TO CONTINUE";

// "37%" for a progress of 0.361: the share done, taken up to the next whole percent. Assigned
// into the text's own buffer, so showing it every frame allocates nothing.
void WritePercent(std::string& text, float progress) {
    char digits[16];
    const int percent = static_cast<int>(std::ceil(progress * 100.0f));
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits - 1, percent);
    assert(error == std::errc());
    *end = '%';
    text.assign(digits, end + 1);
}

} // namespace

void ChangeSceneAsyncImg::Start() {
    StartRoutine(LoadSceneRoutine(sceneName, true));
}

void ChangeSceneAsyncImg::AutoLoadTrigger() {
    StartRoutine(LoadSceneRoutine(sceneName, true));
}

void ChangeSceneAsyncImg::ChangeScene(const std::string& name) {
    if (Entity* screen = loadingUI.Get()) {
        screen->SetActive(true);
    }
    StartRoutine(LoadSceneRoutine(name, false));
}

Routine ChangeSceneAsyncImg::LoadSceneRoutine(std::string name, bool automatic) {
    ReportMissingBar();
    co_await Seconds(1.0);
    // NOTE: the routine watches the operation it asked for, not sceneAO: a second request while
    // this load runs is refused (one scene loads at a time) and takes sceneAO over, and must not
    // leave this held scene without anyone to let it in.
    const std::shared_ptr<SceneLoadOperation> operation = SceneLoading::Of(GetWorld()).LoadSceneAsync(name);
    operation->allowSceneActivation = automatic;
    sceneAO = operation;
    // Ends with the load: a failed one here, a successful one by replacing this scene, routine
    // and all, at the end of the frame the scene is let in.
    while (!operation->IsDone()) {
        ShowProgress(operation->Progress(), automatic);
        if (!automatic && operation->Progress() >= LOAD_READY_PERCENTAGE &&
            GetWorld().GetInput().GetKeyDown(Key::Space)) {
            operation->allowSceneActivation = true;
        }
        co_await NextFrame{};
    }
}

void ChangeSceneAsyncImg::ShowProgress(float progress, bool automatic) {
    Image* bar = loadingProgbar.Get();
    Text* text = loadingText.Get();
    if (bar != nullptr) {
        bar->SetFillAmount(progress);
    }
    if (text != nullptr) {
        WritePercent(text->text, progress);
    }
    if (progress < LOAD_READY_PERCENTAGE) {
        return;
    }
    if (bar != nullptr) {
        bar->SetFillAmount(1.0f);
    }
    if (text != nullptr) {
        text->text = automatic ? "100%" : PressSpacePrompt;
    }
}

void ChangeSceneAsyncImg::ReportMissingBar() {
    if (loadingProgbar || reportedNoBar_) {
        return;
    }
    reportedNoBar_ = true;
    Log::Error(LogTag{"LOADING", GetName()}, "has no loadingProgbar; the scene loads without a bar");
}

void ChangeSceneAsyncImg::Describe(TypeInfo<ChangeSceneAsyncImg>& t) {
    t.Field("loadingUI", &ChangeSceneAsyncImg::loadingUI);
    t.Field("loadingProgbar", &ChangeSceneAsyncImg::loadingProgbar);
    t.Field("loadingText", &ChangeSceneAsyncImg::loadingText);
    t.Field("sceneName", &ChangeSceneAsyncImg::sceneName);
    t.Operation("AutoLoadTrigger", &ChangeSceneAsyncImg::AutoLoadTrigger);
    t.Operation("ChangeScene", &ChangeSceneAsyncImg::ChangeScene);
}

} // namespace sky::flow
