// ChangeSceneAsyncImg: the loading screen's loader. When it starts it loads its scene in the
// background and lets it in as soon as it is ready, filling an image and showing a percentage
// meanwhile; a control bound in the scene may instead load a named scene and hold it until the
// player presses Space. Depends on the engine's scene loading, input and interface widgets.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace sky::platform {
class Entity;
class Image;
class SceneLoadOperation;
class Text;
} // namespace sky::platform

namespace sky::flow {

class ChangeSceneAsyncImg : public platform::Component {
public:
    // The progress at which a load counts as ready: the engine's progress stops here while the
    // loaded scene is held, and the bar shows full from here on.
    static constexpr float LOAD_READY_PERCENTAGE = 0.9f;

    /* SETTINGS */
    // The loading screen, shown when a load is asked for by name; optional.
    platform::Ref<platform::Entity> loadingUI;
    // The progress bar: its fill runs from 0 to 1 with the load.
    platform::Ref<platform::Image> loadingProgbar;
    // The percentage, then the prompt when a held scene is ready; optional.
    platform::Ref<platform::Text> loadingText;
    // The scene loaded at start and by AutoLoadTrigger, by name ("SampleScene" is
    // scenes/SampleScene.json).
    std::string sceneName = "SampleScene";

    /* STATE */
    // The load under way; null until the first load is asked for.
    std::shared_ptr<platform::SceneLoadOperation> sceneAO;

    void Start() override;

    /* OPERATIONS — for scene bindings */
    // Loads sceneName and lets it in as soon as it is ready, as at start.
    void AutoLoadTrigger();
    // Shows loadingUI and loads `name`, holding it until Space is pressed once it is ready.
    void ChangeScene(const std::string& name);

    static void Describe(platform::TypeInfo<ChangeSceneAsyncImg>& t);

private:
    // Waits a second of game time, then loads `name` and shows its progress every frame until
    // it is done; with `automatic` false the ready scene waits for a press of Space.
    platform::Routine LoadSceneRoutine(std::string name, bool automatic);
    void ShowProgress(float progress, bool automatic);
    // A missing bar is reported once; the load goes on without it.
    void ReportMissingBar();

    bool reportedNoBar_ = false;
};

} // namespace sky::flow
