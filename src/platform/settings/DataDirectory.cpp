/*
 * Picks the data folder from environment variables tried in a fixed order, the first usable one
 * winning, without touching the disk.
 */
#include "platform/settings/DataDirectory.h"

#include <cstdlib>
#include <string>

namespace sky::platform {

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::filesystem::path DataDirectory() {
    namespace fs = std::filesystem;
    if (const std::string dataDir = EnvOrEmpty("SKYTHROW_DATA_DIR"); !dataDir.empty()) {
        return fs::path(dataDir);
    }
    // An empty path is not absolute, so this one test passes over unset and relative values alike.
    if (const fs::path xdgData = EnvOrEmpty("XDG_DATA_HOME"); xdgData.is_absolute()) {
        return xdgData / "skythrow";
    }
    if (const std::string home = EnvOrEmpty("HOME"); !home.empty()) {
        return fs::path(home) / ".local" / "share" / "skythrow";
    }
    return fs::path(".") / "skythrow-data";
}

} // namespace sky::platform
