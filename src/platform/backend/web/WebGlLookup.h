// WebGlLookup: the GL entry points by name, for LoadGlFunctions, taken from emscripten's own
// WebGL 2 bindings (linked in, so no run-time lookup can miss one that the build has).
#pragma once

namespace sky::platform {

void* WebGlLookup(const char* name);

} // namespace sky::platform
