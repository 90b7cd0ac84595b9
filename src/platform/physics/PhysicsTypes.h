// Makes the physics components findable by their class names, for scene files and action lists.
// Call it once before loading a scene (registering again is harmless).
#pragma once

namespace sky::platform {

void RegisterPhysicsTypes();

} // namespace sky::platform
