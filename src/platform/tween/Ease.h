// Easing curves: how a tween's progress (0 at its start, 1 at its end) is bent over time.
// Linear plus the usual in / out / in-out families. Plain maths, no dependencies; the enum is
// named for the reflection registry so scenes can pick a curve by name ("InOutSine").
#pragma once

#include "platform/core/TypeInfo.h"

namespace sky::platform {

// In: starts slowly. Out: ends slowly. InOut: both. Back overshoots a little (In: below 0
// first; Out: past 1 before settling), Elastic rings around the end, Bounce bounces off it.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The curve of a tween that was not given one: quick off the mark, gentle arrival.
inline constexpr Ease DefaultEase = Ease::OutQuad;

// The eased progress at time `t` (0..1; values outside are clamped). Every curve gives exactly
// 0 at t = 0 and exactly 1 at t = 1, so a tween lands precisely on its end value.
[[nodiscard]] float EaseAt(Ease ease, float t);

template <> struct EnumNames<Ease> {
    static constexpr EnumValue values[] = {
        {"Linear", 0},       {"InSine", 1},      {"OutSine", 2},       {"InOutSine", 3},  {"InQuad", 4},
        {"OutQuad", 5},      {"InOutQuad", 6},   {"InCubic", 7},       {"OutCubic", 8},   {"InOutCubic", 9},
        {"InQuart", 10},     {"OutQuart", 11},   {"InOutQuart", 12},   {"InQuint", 13},   {"OutQuint", 14},
        {"InOutQuint", 15},  {"InExpo", 16},     {"OutExpo", 17},      {"InOutExpo", 18}, {"InCirc", 19},
        {"OutCirc", 20},     {"InOutCirc", 21},  {"InBack", 22},       {"OutBack", 23},   {"InOutBack", 24},
        {"InElastic", 25},   {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28},  {"OutBounce", 29},
        {"InOutBounce", 30},
    };
};

} // namespace sky::platform
