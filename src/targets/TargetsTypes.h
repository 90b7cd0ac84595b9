// Registers the targets components (enemies and their bone corrections) with the reflection
// registry, so scene files and templates can name them.
#pragma once

namespace sky::targets {

void RegisterTargetsTypes();

} // namespace sky::targets
