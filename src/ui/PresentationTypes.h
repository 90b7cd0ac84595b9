// Registers the game's presentation components with the reflection registry, so that scene
// files, tools and action lists can name them. Call once at start-up (scene loaders and tests do).
#pragma once

namespace sky::ui {

// Registers the HUD managers, the menus, the name labels, the name editor and the ranking board;
// calling again is harmless.
void RegisterPresentationTypes();

} // namespace sky::ui
