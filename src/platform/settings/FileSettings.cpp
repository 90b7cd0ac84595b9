// Loading, checking and atomically saving the settings file. POSIX calls for the parts the
// standard library cannot promise (fsync, the errno of each step).
#include "platform/settings/FileSettings.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "platform/core/Log.h"
#include "platform/settings/DataDirectory.h"
#include "platform/settings/SettingsText.h"

namespace sky::platform {

namespace {

namespace fs = std::filesystem;

std::string ErrnoMessage(int error) {
    return std::generic_category().message(error);
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "[" + a temporary string.
std::string Bracketed(const fs::path& path) {
    std::string text = "[";
    text += path.native();
    text += ']';
    return text;
}

// 0, or the errno of the failing call.
int ReadWholeFile(const fs::path& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    char buffer[4096];
    int error = 0;
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    return error;
}

// Where a save must land: `path`, or the file its chain of symbolic links ends at (a dangling
// link included), so that renaming over it keeps the links. Gives up after 40 links, as the
// kernel does, and then writes over the last link.
fs::path FollowLinks(const fs::path& path) {
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(target, error))) {
            break;
        }
        const fs::path next = fs::read_symlink(target, error);
        if (error) {
            break;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target;
}

// Opens a fresh temporary file beside `target`, named after this process and a running count so
// that writers in several processes (or several stores in one) never share one. -1 and errno set
// when none can be created.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    static unsigned count = 0;
    for (;;) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + a temporary string.
        std::string suffix = ".";
        suffix += std::to_string(::getpid());
        suffix += '-';
        suffix += std::to_string(count++);
        suffix += ".tmp";
        temporary = target;
        temporary += suffix;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // EEXIST: left by a killed process that had this process's id.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
}

// Writes, flushes and fsyncs an open fresh file and closes it; on failure returns the step and
// its errno text.
std::optional<std::string> WriteDurably(int fd, const fs::path& path, std::string_view bytes) {
    std::optional<std::string> failure;
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            failure = "writing " + Bracketed(path) + ": " + ErrnoMessage(errno);
            break;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    if (!failure && ::fsync(fd) != 0) {
        failure = "flushing " + Bracketed(path) + ": " + ErrnoMessage(errno);
    }
    // close can report a delayed write error (network filesystems); it is not retried on EINTR
    // because Linux has already released the descriptor.
    if (::close(fd) != 0 && !failure) {
        failure = "closing " + Bracketed(path) + ": " + ErrnoMessage(errno);
    }
    return failure;
}

// Makes a finished rename survive a power cut. Best effort: some filesystems refuse fsync on a
// folder, and the file itself is already complete either way.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::optional<std::string> CreateFolderOf(const fs::path& path) {
    const fs::path folder = path.parent_path();
    std::error_code error;
    if (!folder.empty()) {
        fs::create_directories(folder, error);
        if (error) {
            return "creating folder " + Bracketed(folder) + ": " + error.message();
        }
    }
    return std::nullopt;
}

std::optional<std::string> SaveAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path target = FollowLinks(path);
    if (std::optional<std::string> failure = CreateFolderOf(target)) {
        return failure;
    }
    fs::path temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        return "creating " + Bracketed(temporary) + ": " + ErrnoMessage(errno);
    }
    std::optional<std::string> failure = WriteDurably(fd, temporary, bytes);
    if (!failure && ::rename(temporary.c_str(), target.c_str()) != 0) {
        failure = "replacing it with " + Bracketed(temporary) + ": " + ErrnoMessage(errno);
    }
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    SyncFolder(target.parent_path());
    return std::nullopt;
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
    fs::path suffixed = path;
    suffixed += suffix;
    return suffixed;
}

} // namespace

FileSettings::FileSettings(std::filesystem::path path) : path_(std::move(path)) {
    Load();
}

fs::path FileSettings::DefaultPath() {
    return DataDirectory() / "settings.json";
}

void FileSettings::Load() {
    std::string bytes;
    // ENOTDIR: a file stands where one of the folders should be; EISDIR: a folder stands where
    // the file should be. Either way there is no settings file, and the first save reports the
    // real problem.
    if (const int error = ReadWholeFile(path_, bytes);
        error == ENOENT || error == ENOTDIR || error == EISDIR) {
        return;
    } else if (error != 0) {
        // What it holds is unknown, so it may well be the player's progress: never written over.
        leaveAlone_ = true;
        Log::Error("SETTINGS: " + Bracketed(path_) + " could not be read (" + ErrnoMessage(error) +
                   "); starting from defaults, and the file is left as it is: nothing this run "
                   "changes is saved");
        return;
    }

    ParsedSettings parsed = ParseSettingsText(bytes);
    if (parsed.damage.empty()) {
        ReplaceValues(std::move(parsed.values));
        loadedBytes_ = std::move(bytes);
        return;
    }

    // Kept aside rather than overwritten by the next save, so the player's progress can still be
    // recovered by hand. Beside the file a link points at, so that the link stays for the saves.
    const fs::path damaged = FollowLinks(path_);
    const fs::path backup = WithSuffix(damaged, ".damaged");
    std::string kept = "kept as " + Bracketed(backup);
    if (::rename(damaged.c_str(), backup.c_str()) != 0) {
        kept = "could not keep a copy as " + Bracketed(backup) + " (" + ErrnoMessage(errno) + ")";
    }
    Log::Error("SETTINGS: " + Bracketed(path_) + " damaged (" + parsed.damage + "); " + kept +
               "; starting from defaults");
}

std::string FileSettings::WhySavingFails() const {
    if (leaveAlone_) {
        return "it could not be read, so it is not written over";
    }
    const fs::path target = FollowLinks(path_);
    std::error_code error;
    if (fs::is_directory(target, error)) {
        return "it is a folder";
    }
    if (std::optional<std::string> failure = CreateFolderOf(target)) {
        return *failure;
    }
    fs::path temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        return "creating " + Bracketed(temporary) + ": " + ErrnoMessage(errno);
    }
    ::close(fd);
    ::unlink(temporary.c_str());
    return {};
}

void FileSettings::OnReadAsOtherType(std::string_view key, std::string_view wanted) const {
    if (wrongTypeKeys_.contains(key)) {
        return;
    }
    wrongTypeKeys_.emplace(key);
    std::string line = "SETTINGS: " + Bracketed(path_) + " " + SettingPointer(key) + " is not " +
                       (wanted == "int" ? "an " : "a ") + std::string(wanted) + "; using the default";
    // A value this run stored has no older copy worth keeping.
    if (!loadedBytes_.empty()) {
        keepLoadedAside_ = true;
        line += ", and the file as loaded is kept as " + Bracketed(WithSuffix(path_, ".damaged")) +
                " before it is next saved";
    }
    Log::Error(line);
}

void FileSettings::KeepLoadedCopy(std::string_view key) {
    // Once is enough: the copy is of the file as loaded, whatever else turns out wrong in it.
    if (loadedBytes_.empty() || keepLoadedAside_) {
        return;
    }
    keepLoadedAside_ = true;
    Log::Error("SETTINGS: " + Bracketed(path_) + " " + SettingPointer(key) +
               " is unusable; the file as loaded is kept as " + Bracketed(WithSuffix(path_, ".damaged")) +
               " before it is next saved");
}

void FileSettings::OnChanged() {
    if (leaveAlone_) {
        // Said once when it was loaded.
        unsaved_ = true;
        return;
    }
    if (keepLoadedAside_) {
        const fs::path backup = WithSuffix(path_, ".damaged");
        if (const std::optional<std::string> failure = SaveAtomically(backup, loadedBytes_)) {
            // Replacing the file now would lose the only copy of what it held.
            unsaved_ = true;
            Log::Error("SETTINGS: " + Bracketed(path_) + " not saved (keeping the old file aside failed: " +
                       *failure + "); the change is kept for this run only");
            return;
        }
        keepLoadedAside_ = false;
    }
    const std::string bytes = SettingsText(Values());
    if (const std::optional<std::string> failure = SaveAtomically(path_, bytes)) {
        unsaved_ = true;
        Log::Error("SETTINGS: " + Bracketed(path_) + " not saved (" + *failure +
                   "); the change is kept for this run only");
        return;
    }
    unsaved_ = false;
}

} // namespace sky::platform
