// Makes the camera rig's components findable by class name in the reflection registry, for
// scene files and tools. Call once at start-up (the scene loader and tests do).
#pragma once

namespace sky::platform {

// Registers VirtualCamera; calling again is harmless.
void RegisterCameraTypes();

} // namespace sky::platform
