#include "platform/scenefile/EngineTypes.h"

namespace sky::platform {

void RegisterEngineTypes() {
    // NOTE: each engine folder that defines components (physics, anim, render, ui, ...) adds
    // its Register<Folder>Types() call here as it joins the engine. The core itself has no
    // component types: its records (actions, action lists) are reached through the fields that
    // hold them and need no registering.
}

} // namespace sky::platform
