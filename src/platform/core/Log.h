// The log: information, warning and error lines. One process-wide sink, standard error by
// default; tests and tools swap in a LogCapture to read what was written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky::platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Installs a sink (null restores standard error) and returns the one it replaces.
LogSink* SetSink(LogSink* sink);
} // namespace Log

// Collects every line written while it exists, then puts the previous sink back.
class LogCapture final : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    [[nodiscard]] const std::vector<LogLine>& Lines() const { return lines_; }
    [[nodiscard]] int Count(LogLevel level) const;
    // How many lines of any level are exactly this text.
    [[nodiscard]] int CountExactly(std::string_view text) const;
    // Whether any line contains this text.
    [[nodiscard]] bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    LogSink* previous_;
};

// Passes on the lines of `least` and above to the sink that was current when it was made, and
// drops the rest, until it goes: for tools that want only warnings and errors.
class LogFilter final : public LogSink {
public:
    explicit LogFilter(LogLevel least);
    ~LogFilter() override;
    LogFilter(const LogFilter&) = delete;
    LogFilter& operator=(const LogFilter&) = delete;

    void Write(LogLevel level, std::string_view text) override;

private:
    LogLevel least_;
    LogSink* previous_;
};

} // namespace sky::platform
