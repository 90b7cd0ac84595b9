// Rect: an axis-aligned rectangle in 2D, origin at its bottom-left corner. Screen rectangles are
// in pixels from the bottom-left of the screen; a camera's viewport is in fractions of the screen.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/TypeInfo.h"

namespace sky::platform {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    [[nodiscard]] glm::vec2 Min() const { return {x, y}; }
    [[nodiscard]] glm::vec2 Max() const { return {x + width, y + height}; }
    [[nodiscard]] glm::vec2 Size() const { return {width, height}; }
    [[nodiscard]] glm::vec2 Center() const { return {x + 0.5f * width, y + 0.5f * height}; }
    // Edges included on the bottom-left, excluded on the top-right, so two rectangles that
    // touch never both contain the shared edge.
    [[nodiscard]] bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    friend bool operator==(const Rect&, const Rect&) = default;

    static void Describe(TypeInfo<Rect>& t) {
        t.Field("x", &Rect::x);
        t.Field("y", &Rect::y);
        t.Field("width", &Rect::width);
        t.Field("height", &Rect::height);
    }
};

} // namespace sky::platform
