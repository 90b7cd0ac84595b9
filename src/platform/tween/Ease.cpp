// The easing curves as closed formulas, worked in double so the float result is as close as a
// float gets. The ends are pinned to exactly 0 and 1 before any formula runs.
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace sky::platform {

namespace {

constexpr double Pi = std::numbers::pi;

// How far Back curves pull past their ends (about 10 % of the way).
constexpr double BACK_OVERSHOOT = 1.70158;
// The in-out Back pulls a little further so each half overshoots by the same 10 %.
constexpr double BACK_OVERSHOOT_IN_OUT = BACK_OVERSHOOT * 1.525;
// Elastic rings: one period is a third of the tween (in or out), 0.45 of it for in-out.
constexpr double ELASTIC_PHASE = 2.0 * Pi / 3.0;
constexpr double ELASTIC_PHASE_IN_OUT = 2.0 * Pi / 4.5;

double OutBounce(double t) {
    // Four arcs of shrinking height, the first a rise from 0 to 1 over the first 1/2.75.
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) {
        return n * t * t;
    }
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// In-out from an in curve: the in curve over the first half, its mirror over the second.
template <class In> double InOutOf(double t, In in) {
    return t < 0.5 ? in(2.0 * t) / 2.0 : 1.0 - in(2.0 - 2.0 * t) / 2.0;
}

double Power(double t, int exponent) {
    double result = 1.0;
    for (int i = 0; i < exponent; ++i) {
        result *= t;
    }
    return result;
}

double Evaluate(Ease ease, double t) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1.0 - std::cos(t * Pi / 2.0);
    case Ease::OutSine:
        return std::sin(t * Pi / 2.0);
    case Ease::InOutSine:
        return -(std::cos(Pi * t) - 1.0) / 2.0;
    case Ease::InQuad:
        return Power(t, 2);
    case Ease::OutQuad:
        return 1.0 - Power(1.0 - t, 2);
    case Ease::InOutQuad:
        return InOutOf(t, [](double x) { return Power(x, 2); });
    case Ease::InCubic:
        return Power(t, 3);
    case Ease::OutCubic:
        return 1.0 - Power(1.0 - t, 3);
    case Ease::InOutCubic:
        return InOutOf(t, [](double x) { return Power(x, 3); });
    case Ease::InQuart:
        return Power(t, 4);
    case Ease::OutQuart:
        return 1.0 - Power(1.0 - t, 4);
    case Ease::InOutQuart:
        return InOutOf(t, [](double x) { return Power(x, 4); });
    case Ease::InQuint:
        return Power(t, 5);
    case Ease::OutQuint:
        return 1.0 - Power(1.0 - t, 5);
    case Ease::InOutQuint:
        return InOutOf(t, [](double x) { return Power(x, 5); });
    case Ease::InExpo:
        return std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
        return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
        return InOutOf(t, [](double x) { return std::pow(2.0, 10.0 * x - 10.0); });
    case Ease::InCirc:
        return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
        return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
        return InOutOf(t, [](double x) { return 1.0 - std::sqrt(1.0 - x * x); });
    case Ease::InBack:
        return (BACK_OVERSHOOT + 1.0) * t * t * t - BACK_OVERSHOOT * t * t;
    case Ease::OutBack: {
        const double u = t - 1.0;
        return 1.0 + (BACK_OVERSHOOT + 1.0) * u * u * u + BACK_OVERSHOOT * u * u;
    }
    case Ease::InOutBack:
        return InOutOf(t, [](double x) {
            return (BACK_OVERSHOOT_IN_OUT + 1.0) * x * x * x - BACK_OVERSHOOT_IN_OUT * x * x;
        });
    case Ease::InElastic:
        return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * ELASTIC_PHASE);
    case Ease::OutElastic:
        return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * ELASTIC_PHASE) + 1.0;
    case Ease::InOutElastic:
        return InOutOf(t, [](double x) {
            return -std::pow(2.0, 10.0 * x - 10.0) * std::sin((10.0 * x - 11.125) * ELASTIC_PHASE_IN_OUT);
        });
    case Ease::InBounce:
        return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOutOf(t, [](double x) { return 1.0 - OutBounce(1.0 - x); });
    }
    return t;
}

} // namespace

float EaseAt(Ease ease, float t) {
    // NOTE: the formulas of the exponential and elastic families only come near their ends
    // (2^-10 is not 0), so the ends are decided here rather than left to them.
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return static_cast<float>(Evaluate(ease, static_cast<double>(t)));
}

} // namespace sky::platform
