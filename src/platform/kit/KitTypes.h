// Makes the character kit's components findable by class name in the reflection registry, for
// scene files, tools and action lists. Call once at start-up (the scene loader and tests do).
#pragma once

namespace sky::platform {

// Registers Character, Health, PoolableObject, ProgressBar, RadialProgressBar, CharacterWeapon,
// DamageOnTouch, PointsManager and LevelManager; calling again is harmless.
void RegisterKitTypes();

} // namespace sky::platform
