// Makes the feedback sets findable by class name in the reflection registry, for scene files
// and tools. Call once at start-up (the scene loader and tests do).
#pragma once

namespace sky::platform {

// Registers FeedbackSet and its Feedback record; calling again is harmless.
void RegisterFxTypes();

} // namespace sky::platform
