#include "platform/services/JsonLinesAnalytics.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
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

// Whether the file's last byte is not a line break: a writer died halfway through its line.
bool EndsInsideALine(int file) {
    struct stat status {};
    if (::fstat(file, &status) != 0 || status.st_size == 0) {
        return false;
    }
    char last = '\n';
    return ::pread(file, &last, 1, status.st_size - 1) == 1 && last != '\n';
}

// One write() of `text`, retried only when a signal came before anything was written. The bytes
// written, or -1 with errno set.
ssize_t WriteOnce(int file, const std::string& text) {
    ssize_t result = 0;
    do {
        result = ::write(file, text.data(), text.size());
    } while (result < 0 && errno == EINTR);
    return result;
}

std::int64_t Milliseconds(double seconds) {
    return std::llround(seconds * 1000.0);
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path path, JsonLinesOptions options)
    : path_(std::move(path)), options_(std::move(options)) {}

fs::path JsonLinesAnalytics::DefaultPath() {
    return DataDirectory() / "analytics.jsonl";
}

fs::path JsonLinesAnalytics::RotatedPath(const fs::path& path) {
    fs::path rotated = path;
    rotated.replace_filename(path.stem().string() + ".1" + path.extension().string());
    return rotated;
}

void JsonLinesAnalytics::LevelStart(int level) {
    ReportJson report;
    report["event"] = "LevelStart";
    report["level"] = level;
    const double now = options_.gameSeconds ? options_.gameSeconds() : 0.0;
    if (options_.gameSeconds) {
        report["gameMs"] = Milliseconds(now);
    }
    if (options_.wallClock) {
        report["time"] = UtcNow();
    }
    started_ = Started{level, now};
    Append(report.dump());
}

void JsonLinesAnalytics::LevelFinish(bool won, float score) {
    ReportJson report;
    report["event"] = "LevelFinish";
    report["won"] = won;
    // A score that is not a number is written as null rather than as invalid JSON.
    report["score"] = score;
    const double now = options_.gameSeconds ? options_.gameSeconds() : 0.0;
    if (options_.gameSeconds) {
        report["gameMs"] = Milliseconds(now);
    }
    // NOTE: a finish names the latest start of this run, a second finish of one level included;
    // one with no start before it (a reporter that skipped one) names no level, and the reader
    // counts it apart rather than guess.
    if (started_) {
        report["level"] = started_->level;
        if (options_.gameSeconds) {
            report["levelMs"] = Milliseconds(now - started_->gameSeconds);
        }
    }
    if (options_.wallClock) {
        report["time"] = UtcNow();
    }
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

    std::optional<std::string> failure;
    std::error_code folderError;
    if (path_.has_parent_path()) {
        fs::create_directories(path_.parent_path(), folderError);
    }
    // Read access only to look at the last byte; every write goes to the end whatever the offset.
    const int file = folderError ? -1 : ::open(path_.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (folderError) {
        failure = folderError.message();
    } else if (file < 0) {
        failure = ErrnoText(errno);
    } else {
        // Held from the look at the last byte to the rotation, so that another game process
        // cannot append between them; the kernel lets go of it if this one dies.
        (void)::flock(file, LOCK_EX);
        std::string text = EndsInsideALine(file) ? "\n" : "";
        const std::size_t repair = text.size();
        for (const std::string& waiting : pending_) {
            text += waiting;
            text += '\n';
        }
        const ssize_t result = WriteOnce(file, text);
        if (result == static_cast<ssize_t>(text.size())) {
            pending_.clear();
            dropped_ = 0;
            failureReported_ = false;
            RotateIfFull(file);
        } else if (result < 0) {
            failure = ErrnoText(errno);
        } else {
            // A short write (a full disk): the lines that got out whole are done, the one cut
            // short gets its line break (it stays a damaged line, never the start of the next
            // one) and is written whole again with the rest later.
            auto out = static_cast<std::size_t>(result);
            out -= std::min(out, repair);
            std::size_t done = 0;
            while (done < pending_.size() && out >= pending_[done].size() + 1) {
                out -= pending_[done].size() + 1;
                ++done;
            }
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
            if (out > 0) {
                (void)WriteOnce(file, "\n");
            }
            failure = "only " + std::to_string(result) + " of " + std::to_string(text.size()) +
                      " bytes were written";
        }
        (void)::flock(file, LOCK_UN);
        ::close(file);
    }
    if (failure && !failureReported_) {
        failureReported_ = true;
        Log::Error("ANALYTICS: [" + path_.string() + "] could not be written (" + *failure +
                   "); reports are kept and written with the next one");
    }
}

void JsonLinesAnalytics::RotateIfFull(int file) {
    struct stat written {};
    if (::fstat(file, &written) != 0 || static_cast<std::uintmax_t>(written.st_size) < options_.rotateBytes) {
        return;
    }
    // Several game processes may reach the size together: under the append's lock, only the one
    // whose file is still at the path moves it, and the others find a fresh file there.
    struct stat current {};
    if (::stat(path_.c_str(), &current) == 0 && current.st_ino == written.st_ino &&
        current.st_dev == written.st_dev) {
        std::error_code error;
        fs::rename(path_, RotatedPath(path_), error);
        if (error && !rotateFailureReported_) {
            rotateFailureReported_ = true;
            Log::Error("ANALYTICS: [" + path_.string() + "] could not be moved aside (" + error.message() +
                       "); it goes on growing");
        }
    }
}

} // namespace sky::platform
