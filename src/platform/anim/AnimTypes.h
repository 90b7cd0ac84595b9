// Makes the animation types findable by name in the reflection registry, for scene files and
// tools: the Animator component and the records its controller is made of.
#pragma once

namespace sky::platform {

// Safe to call more than once.
void RegisterAnimTypes();

} // namespace sky::platform
