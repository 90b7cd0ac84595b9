// Makes the 2D collider and body components findable by their class names, for scene files,
// tools and action lists. Call once at start-up; calling again is harmless. Depends on the
// core's TypeRegistry.
#pragma once

namespace sky::platform {

void RegisterPhysics2DTypes();

} // namespace sky::platform
