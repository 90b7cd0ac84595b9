// ChangeSceneAsync: the older loading screen, with a slider for a bar and a plain text. A control
// bound in the scene asks it to load a named scene; it shows the screen, fills the slider, and
// holds the loaded scene until the player presses Space. Depends on the engine's scene loading,
// input and interface widgets.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace sky::platform {
class Entity;
class SceneLoadOperation;
class Slider;
class Text;
} // namespace sky::platform

namespace sky::flow {

class ChangeSceneAsync : public platform::Component {
public:
    // The progress at which a load counts as ready: the engine's progress stops here while the
    // loaded scene is held, and the bar shows full from here on.
    static constexpr float LOAD_READY_PERCENTAGE = 0.9f;

    /* SETTINGS */
    // The loading screen, shown when a load is asked for.
    platform::Ref<platform::Entity> loadingUI;
    // The progress bar: its value runs from 0 to 1 with the load.
    platform::Ref<platform::Slider> loadingProgbar;
    // "LOADING..." while the scene loads, then the prompt once it is ready.
    platform::Ref<platform::Text> loadingText;

    /* STATE */
    // The load under way; null until the first load is asked for.
    std::shared_ptr<platform::SceneLoadOperation> sceneAO;

    /* OPERATIONS — for scene bindings */
    // Shows loadingUI, says "LOADING..." and loads `name`, holding it until Space is pressed once
    // it is ready.
    void ChangeScene(const std::string& name);

    static void Describe(platform::TypeInfo<ChangeSceneAsync>& t);

private:
    // Waits a second of game time, then loads `name` and fills the slider every frame until the
    // load is done; the ready scene waits for a press of Space.
    platform::Routine LoadSceneRoutine(std::string name);
    // Each missing widget is reported once; the load goes on without it.
    void ReportMissingWidgets();

    bool reportedMissing_ = false;
};

} // namespace sky::flow
