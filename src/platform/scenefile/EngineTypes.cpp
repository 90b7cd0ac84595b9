#include "platform/scenefile/EngineTypes.h"

#include "platform/anim/AnimTypes.h"
#include "platform/camera/CameraTypes.h"
#include "platform/events/EventTypes.h"
#include "platform/fx/FxTypes.h"
#include "platform/kit/KitTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics2d/Physics2DTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"

namespace sky::platform {

void RegisterEngineTypes() {
    // NOTE: every engine folder that defines components adds its Register<Folder>Types() call
    // here as it joins the engine. The core itself has none: its records (actions, action
    // lists) are reached through the fields that hold them and need no registering.
    RegisterAnimTypes();
    RegisterCameraTypes();
    RegisterEventTypes();
    RegisterFxTypes();
    RegisterKitTypes();
    RegisterPhysicsTypes();
    RegisterPhysics2DTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
}

} // namespace sky::platform
