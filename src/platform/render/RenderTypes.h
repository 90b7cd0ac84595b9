// Makes the render model's components findable by class name in the reflection registry, for
// scene files and tools. Call once at start-up (the scene loader and tests do).
#pragma once

namespace sky::platform {

// Registers MeshRenderer, Camera, LineRenderer and ParticleSystem; calling again is harmless.
void RegisterRenderTypes();

} // namespace sky::platform
