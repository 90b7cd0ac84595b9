// The one place that makes every engine component type findable by its class name, so that the
// game, the tools (skythrow --validate) and tests can load any scene file with a single call.
// Depends on each engine folder's own Register<Folder>Types().
#pragma once

namespace sky::platform {

// Registers the component types of every engine folder; calling it again is harmless.
void RegisterEngineTypes();

} // namespace sky::platform
