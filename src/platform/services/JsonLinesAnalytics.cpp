#include "platform/services/JsonLinesAnalytics.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <system_error>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/settings/DataDirectory.h"

namespace sky::platform {

namespace {

namespace fs = std::filesystem;

// Floats kept as float so a score of 0.1 reads "0.1" rather than its double widening's digits.
using ReportJson =
    nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(text, length);
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// One append of the whole text; the reason on failure.
std::optional<std::string> AppendToFile(const fs::path& path, const std::string& text) {
    std::error_code folderError;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), folderError);
        if (folderError) {
            return folderError.message();
        }
    }
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0) {
        return ErrnoText(errno);
    }
    std::optional<std::string> failure;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t result = ::write(file, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            // NOTE: lines already out before a failed write are written again with the next
            // report; a reader may see such a line twice, never half of one merged with another.
            failure = ErrnoText(result < 0 ? errno : EIO);
            break;
        }
        written += static_cast<std::size_t>(result);
    }
    if (::close(file) != 0 && !failure) {
        failure = ErrnoText(errno);
    }
    return failure;
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path) : path_(std::move(path)) {}

fs::path JsonLinesAnalytics::DefaultPath() {
    return DataDirectory() / "analytics.jsonl";
}

void JsonLinesAnalytics::LevelStart(int level) {
    ReportJson report;
    report["event"] = "LevelStart";
    report["level"] = level;
    report["time"] = UtcNow();
    Append(report.dump());
}

void JsonLinesAnalytics::LevelFinish(bool won, float score) {
    ReportJson report;
    report["event"] = "LevelFinish";
    report["won"] = won;
    // A score that is not a number is written as null rather than as invalid JSON.
    report["score"] = score;
    report["time"] = UtcNow();
    Append(report.dump());
}

void JsonLinesAnalytics::Append(std::string line) {
    if (pending_.size() >= MaxPendingReports) {
        pending_.erase(pending_.begin());
        if (dropped_++ == 0) {
            Log::Error("ANALYTICS: [" + path_.string() + "] " + std::to_string(MaxPendingReports) +
                       " reports are waiting to be written; dropping the oldest");
        }
    }
    pending_.push_back(std::move(line));

    std::string text;
    for (const std::string& waiting : pending_) {
        text += waiting;
        text += '\n';
    }
    if (const std::optional<std::string> failure = AppendToFile(path_, text)) {
        if (!failureReported_) {
            failureReported_ = true;
            Log::Error("ANALYTICS: [" + path_.string() + "] could not be written (" + *failure +
                       "); reports are kept and written with the next one");
        }
        return;
    }
    pending_.clear();
    dropped_ = 0;
    failureReported_ = false;
}

} // namespace sky::platform
