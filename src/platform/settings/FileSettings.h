// Settings saved as one JSON object in a file, rewritten whole and atomically on every change so
// a crash leaves either the old file or the new one. Depends on SettingsStore, Log, nlohmann-json.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/settings/SettingsStore.h"

namespace sky::platform {

// File layout: {"CurPlayer": "Ann", "MaxPassedLevel": 3, "Volume": 0.5}. Ints are JSON integers,
// floats are JSON numbers with a fraction or exponent (2.0, never 2), texts are strings.
//
// Loading: a missing file is an empty store. Anything else that is not such an object, an empty
// file included (what a lost write leaves on some filesystems), is damaged: it is renamed to
// "<name>.damaged" beside it (replacing an older backup), one error line says why, and the store
// starts empty. A file that exists but cannot be read (no permission, an I/O error) is left
// alone: one error line says so, the store starts empty and no save ever writes over it.
//
// Reading a key as another type than the file holds ("MaxPassedLevel": "abc", or 2.5 read as an
// int) gives the default and one error line naming the key; the file as it was loaded is then
// written to "<name>.damaged" by the first save, before that save replaces it.
//
// Saving: each change writes a temporary file of its own ("<name>.<pid>-<n>.tmp") beside the
// file, fsyncs it and renames it over the file, creating missing folders first; several
// processes may save to one file at once and the last complete save wins. A path that is a
// symbolic link is written through: the link's target is replaced, the link stays. A failed save
// logs one error line and keeps the value in memory; the next change writes everything again.
class FileSettings final : public SettingsStore {
public:
    explicit FileSettings(std::filesystem::path path);
    FileSettings(const FileSettings&) = delete;
    FileSettings& operator=(const FileSettings&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

    // Why a save would fail now (the reason, as its error line would give it), or empty when a
    // file can be written in its place. Tries it: creates and removes a temporary file there.
    [[nodiscard]] std::string WhySavingFails() const;
    // Whether a change made so far is not in the file: a save failed or the file is left alone,
    // and no later save wrote it.
    [[nodiscard]] bool HasUnsavedChanges() const { return unsaved_; }
    void KeepLoadedCopy(std::string_view key) override;

    // Where the game keeps its settings: settings.json in the data directory (DataDirectory.h:
    // $SKYTHROW_DATA_DIR, else $XDG_DATA_HOME/skythrow, else $HOME/.local/share/skythrow, else
    // ./skythrow-data).
    [[nodiscard]] static std::filesystem::path DefaultPath();

protected:
    void OnChanged() override;
    void OnReadAsOtherType(std::string_view key, std::string_view wanted) const override;

private:
    void Load();

    std::filesystem::path path_;
    // The file could not be read, so nothing it held is known: it is never written over.
    bool leaveAlone_ = false;
    bool unsaved_ = false;
    // The bytes loaded, kept for the run: any value in them may turn out wrong when it is read.
    std::string loadedBytes_;
    // Keys already reported as read with the wrong type; the report is once per key.
    mutable std::set<std::string, std::less<>> wrongTypeKeys_;
    // A wrong-typed or unusable value was read: the first save keeps `loadedBytes_` aside first.
    mutable bool keepLoadedAside_ = false;
};

} // namespace sky::platform
