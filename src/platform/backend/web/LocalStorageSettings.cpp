// Reading and writing one local storage item through small JavaScript functions; a browser may
// refuse either (storage switched off, the quota used up), which they report instead of throwing.
#include "platform/backend/web/LocalStorageSettings.h"

#include <cstdlib>
#include <utility>

#include <emscripten.h>

#include "platform/core/Log.h"
#include "platform/settings/SettingsText.h"

namespace sky::platform {

namespace {

// The bodies are JavaScript.
// clang-format off
// The item's text in memory the caller frees, or null when there is none or no storage.
EM_JS(char*, SkyStorageRead, (const char* key), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(key));
        return text == null ? 0 : allocateUTF8(text);
    } catch (error) {
        return 0;
    }
});

// 1 when stored, 0 when the browser refused.
EM_JS(int, SkyStorageWrite, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on

} // namespace

LocalStorageSettings::LocalStorageSettings(std::string storageKey) : storageKey_(std::move(storageKey)) {
    char* stored = SkyStorageRead(storageKey_.c_str());
    if (stored == nullptr) {
        return;
    }
    const std::string text = stored;
    std::free(stored);
    ParsedSettings parsed = ParseSettingsText(text);
    if (parsed.damage.empty()) {
        ReplaceValues(std::move(parsed.values));
        return;
    }
    // Kept aside before the first save writes over it.
    const std::string aside = storageKey_ + ".damaged";
    SkyStorageWrite(aside.c_str(), text.c_str());
    Log::Error("SETTINGS: local storage " + storageKey_ + " damaged (" + parsed.damage + "); kept as " +
               aside + ", starting from defaults");
}

void LocalStorageSettings::OnChanged() {
    const std::string text = SettingsText(Values());
    const bool stored = SkyStorageWrite(storageKey_.c_str(), text.c_str()) != 0;
    if (!stored && !refused_) {
        Log::Error("SETTINGS: the browser refuses to keep " + storageKey_ +
                   " in local storage; changes are kept for this page only until it stores them again");
    }
    refused_ = !stored;
}

} // namespace sky::platform
