// The event folder's components by class name, for scene files and action lists.
#pragma once

namespace sky::platform {

// Registers GameEventBinding; calling again is harmless.
void RegisterEventTypes();

} // namespace sky::platform
