// Makes the interface model's components findable by class name in the reflection registry,
// for scene files and tools. Call once at start-up (the scene loader and tests do).
#pragma once

namespace sky::platform {

// Registers Canvas, FadeGroup, RectLayout, Text, WorldText, Image, Slider, InputField, Button
// and EventSystem; calling again is harmless.
void RegisterUiTypes();

} // namespace sky::platform
