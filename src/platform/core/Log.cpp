/*
 * Sends each log line to the one current sink and lets captures and filters stand in for it while
 * they exist. Both install themselves on construction and put the previous sink back on
 * destruction, so they must be destroyed in the reverse order of their creation.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace sky::platform {

namespace {

class StandardErrorSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override {
        // Indexed by the level's value, so the order must match LogLevel.
        static constexpr const char* prefixes[] = {"INFO", "WARNING", "ERROR"};
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%s: %.*s\n", prefixes[static_cast<int>(level)], static_cast<int>(text.size()),
                     text.data());
    }
};

StandardErrorSink standardError;
LogSink* currentSink = &standardError;

} // namespace

detail::LineRoom& detail::SharedLineRoom() {
    static LineRoom room;
    return room;
}

namespace Log {

void Write(LogLevel level, std::string_view text) {
    currentSink->Write(level, text);
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

bool Enabled(LogLevel level) {
    return currentSink->Accepts(level);
}

LogSink* SetSink(LogSink* sink) {
    LogSink* previous = currentSink;
    // Null never reaches currentSink, so writers use it unchecked.
    currentSink = sink ? sink : &standardError;
    return previous;
}

} // namespace Log

// Installed last: lines_ is declared before previous_ and so is already built when lines can
// arrive.
LogCapture::LogCapture() : previous_(Log::SetSink(this)) {}

LogCapture::~LogCapture() {
    Log::SetSink(previous_);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [level](const LogLine& l) { return l.level == level; }));
}

int LogCapture::CountExactly(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [text](const LogLine& l) { return l.text == text; }));
}

bool LogCapture::Contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [text](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

LogFilter::LogFilter(LogLevel least) : least_(least), previous_(Log::SetSink(this)) {}

LogFilter::~LogFilter() {
    Log::SetSink(previous_);
}

void LogFilter::Write(LogLevel level, std::string_view text) {
    // Checked again here because the single-text log functions write without asking Enabled first.
    if (Accepts(level)) {
        previous_->Write(level, text);
    }
}

bool LogFilter::Accepts(LogLevel level) const {
    // Filters stack: a Warning passes one set to Info but is still refused if the sink beneath
    // takes only Error.
    return level >= least_ && previous_->Accepts(level);
}

} // namespace sky::platform
