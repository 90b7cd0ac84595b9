// Settings saved as one JSON object in a file, rewritten whole and atomically on every change so
// a crash leaves either the old file or the new one. Depends on SettingsStore, Log, nlohmann-json.
#pragma once

#include <filesystem>

#include "platform/settings/SettingsStore.h"

namespace sky::platform {

// File layout: {"CurPlayer": "Ann", "MaxPassedLevel": 3, "Volume": 0.5}. Ints are JSON integers,
// floats are JSON numbers with a fraction or exponent (2.0, never 2), texts are strings.
//
// Loading: a missing file is an empty store. Anything else that is not such an object, an empty
// file included (what a lost write leaves on some filesystems), is damaged: it is renamed to
// "<name>.damaged" beside it (replacing an older backup), one error line says why, and the store
// starts empty. A file that cannot be read at all logs one error line and starts empty too (the
// next save replaces it).
//
// Saving: each change writes "<name>.tmp" beside the file, fsyncs it and renames it over the
// file, creating missing folders first. A failed save logs one error line and keeps the value in
// memory; the next change writes everything again.
class FileSettings final : public SettingsStore {
public:
    explicit FileSettings(std::filesystem::path path);
    FileSettings(const FileSettings&) = delete;
    FileSettings& operator=(const FileSettings&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

    // Where the game keeps its settings: settings.json in the data directory (DataDirectory.h:
    // $SKYTHROW_DATA_DIR, else $XDG_DATA_HOME/skythrow, else $HOME/.local/share/skythrow, else
    // ./skythrow-data).
    [[nodiscard]] static std::filesystem::path DefaultPath();

protected:
    void OnChanged() override;

private:
    void Load();

    std::filesystem::path path_;
};

} // namespace sky::platform
