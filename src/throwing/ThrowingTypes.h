// Registers the throwing components (the thrower, weapon flight and hit detection) with the
// type registry, so scene files and animation moments can name them.
#pragma once

namespace sky::throwing {

void RegisterThrowingTypes();

} // namespace sky::throwing
