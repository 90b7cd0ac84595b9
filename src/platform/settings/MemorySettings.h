// Settings that live only as long as the object: for tests and for runs that must not touch the
// player's saved data. Depends on SettingsStore.h.
#pragma once

#include "platform/settings/SettingsStore.h"

namespace sky::platform {

class MemorySettings final : public SettingsStore {};

} // namespace sky::platform
