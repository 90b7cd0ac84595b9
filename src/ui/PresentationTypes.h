// Registers the game's presentation components with the reflection registry.
#pragma once

namespace sky::ui {

void RegisterPresentationTypes();

} // namespace sky::ui
