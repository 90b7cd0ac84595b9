// TimerOption: which way a level's timer counts. Written by name ("TO", "FROM") in scene files.
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::ui {

enum class TimerOption {
    // Up from 0 to the time limit.
    TO = 0,
    // Down from the time limit to 0.
    FROM = 1,
};

} // namespace sky::ui

namespace sky::platform {

template <> struct EnumNames<ui::TimerOption> {
    static constexpr EnumValue values[] = {{"TO", 0}, {"FROM", 1}};
};

} // namespace sky::platform
