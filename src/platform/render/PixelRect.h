// PixelRect: a rectangle of whole screen pixels, as GL's viewport and scissor take them.
#pragma once

#include <cmath>

#include <glm/glm.hpp>

#include "platform/render/Rect.h"

namespace sky::platform {

// Whole screen pixels [x0, x1) x [y0, y1), from the bottom-left; empty when x0 >= x1 or y0 >= y1.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    // The pixels a rectangle in screen pixels covers, each edge rounded to the nearest: how a
    // camera's pixel rectangle becomes its viewport.
    [[nodiscard]] static PixelRect Rounded(const Rect& rect) {
        return {static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                static_cast<int>(std::lround(rect.x + rect.width)),
                static_cast<int>(std::lround(rect.y + rect.height))};
    }

    [[nodiscard]] int Width() const { return x1 - x0; }
    [[nodiscard]] int Height() const { return y1 - y0; }
    [[nodiscard]] bool Empty() const { return x0 >= x1 || y0 >= y1; }
    [[nodiscard]] long long Area() const {
        return Empty() ? 0 : static_cast<long long>(Width()) * static_cast<long long>(Height());
    }
    [[nodiscard]] PixelRect Intersected(const PixelRect& other) const {
        return {glm::max(x0, other.x0), glm::max(y0, other.y0), glm::min(x1, other.x1),
                glm::min(y1, other.y1)};
    }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

} // namespace sky::platform
