// QuietLog: drops the game's log lines for as long as it lives, so that a benchmark's report stays
// readable and no line's cost is measured; the sink before it comes back afterwards.
#pragma once

#include <string_view>

#include "platform/core/Log.h"

namespace sky::bench {

class QuietLog final : public platform::LogSink {
public:
    QuietLog() : previous_(platform::Log::SetSink(this)) {}
    ~QuietLog() override { platform::Log::SetSink(previous_); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    void Write(platform::LogLevel, std::string_view) override {}

private:
    platform::LogSink* previous_;
};

} // namespace sky::bench
