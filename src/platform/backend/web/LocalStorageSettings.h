// LocalStorageSettings: the stored settings of the game in a browser, kept in the page's local
// storage under one key as the settings file's JSON text (SettingsText.h), so progress, the
// player's name and the settings panel's choices survive a reload. Written whole after every
// change; local storage writes are synchronous and atomic per key. A damaged text (edited by
// hand, or from another version) is kept under "<key>.damaged", one error line says why, and the
// store starts empty. Where the browser refuses a write (storage switched off, a full quota), the
// values live in the page, one error line says so, and every later change tries again.
#pragma once

#include <string>

#include "platform/settings/SettingsStore.h"

namespace sky::platform {

class LocalStorageSettings final : public SettingsStore {
public:
    explicit LocalStorageSettings(std::string storageKey);

private:
    void OnChanged() override;

    std::string storageKey_;
    // The last write was refused (said once until one is taken again).
    bool refused_ = false;
};

} // namespace sky::platform
