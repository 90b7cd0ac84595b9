// The log: information, warning and error lines. One process-wide sink, standard error by
// default; tests and tools swap in a LogCapture to read what was written, or a LogFilter to drop
// the lower levels.
//
// A line built from pieces is formatted only when the sink takes its level:
//   Log::Info("END REACHED: ", GetEntity().GetName());
//   Log::Warning(LogTag{"HUD", GetName()}, "two health bars share the player id \"", id, '"');
// so a filtered-out line costs no string. Pieces are texts, chars, integers and LogTags; another
// type joins by declaring `void AppendPiece(std::string&, const T&)` beside itself.
#pragma once

#include <concepts>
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
    // Whether a line of this level would be written at all; false lets callers skip formatting.
    [[nodiscard]] virtual bool Accepts(LogLevel level) const {
        (void)level;
        return true;
    }
};

// The one format of a tagged line: "SCOPE: [entity] what happened", the scope a short capitalised
// word for the part of the game or engine that speaks ("HUD", "POOL", "RAGDOLL", "ROUTINES").
struct LogTag {
    std::string_view scope;
    std::string_view entity;
};

namespace detail {
inline void AppendPiece(std::string& line, std::string_view text) {
    line += text;
}
inline void AppendPiece(std::string& line, char c) {
    line += c;
}
template <std::integral N>
requires(!std::same_as<N, char> && !std::same_as<N, bool>) void AppendPiece(std::string& line, N number) {
    line += std::to_string(number);
}
inline void AppendPiece(std::string& line, const LogTag& tag) {
    line += tag.scope;
    line += ": [";
    line += tag.entity;
    line += "] ";
}
// Where lines are joined, kept from line to line so that a line in play takes nothing from the
// heap once the longest has been written. A line joined while another is being written (by a
// sink that logs) gets room of its own.
struct LineRoom {
    std::string text;
    bool inUse = false;
};
[[nodiscard]] LineRoom& SharedLineRoom();
} // namespace detail

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Whether the current sink takes lines of this level.
[[nodiscard]] bool Enabled(LogLevel level);

// The pieces joined into one line, formatted only when the sink takes the level.
template <class... Pieces>
requires(sizeof...(Pieces) > 1) void Write(LogLevel level, const Pieces&... pieces) {
    if (!Enabled(level)) {
        return;
    }
    using detail::AppendPiece;
    detail::LineRoom& room = detail::SharedLineRoom();
    if (room.inUse) {
        std::string line;
        (AppendPiece(line, pieces), ...);
        Write(level, std::string_view(line));
        return;
    }
    room.inUse = true;
    room.text.clear();
    (AppendPiece(room.text, pieces), ...);
    Write(level, std::string_view(room.text));
    room.inUse = false;
}
template <class... Pieces>
requires(sizeof...(Pieces) > 1) void Info(const Pieces&... pieces) {
    Write(LogLevel::Info, pieces...);
}
template <class... Pieces>
requires(sizeof...(Pieces) > 1) void Warning(const Pieces&... pieces) {
    Write(LogLevel::Warning, pieces...);
}
template <class... Pieces>
requires(sizeof...(Pieces) > 1) void Error(const Pieces&... pieces) {
    Write(LogLevel::Error, pieces...);
}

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
    [[nodiscard]] bool Accepts(LogLevel level) const override;

private:
    LogLevel least_;
    LogSink* previous_;
};

} // namespace sky::platform
