// Where a text sits inside its rectangle (interface texts) or around its entity (world texts).
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::platform {

enum class TextAlignment {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

template <> struct EnumNames<TextAlignment> {
    static constexpr EnumValue values[] = {
        {"TopLeft", 0},     {"TopCenter", 1},  {"TopRight", 2},     {"MiddleLeft", 3},  {"MiddleCenter", 4},
        {"MiddleRight", 5}, {"BottomLeft", 6}, {"BottomCenter", 7}, {"BottomRight", 8},
    };
};

} // namespace sky::platform
