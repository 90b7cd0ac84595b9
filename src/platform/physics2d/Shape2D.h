// A collider's shape as it stands in the world's x–y plane this step (a turned box or a circle),
// its bounds, and the exact overlap test between two of them. Plain geometry on GLM: no entities.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace sky::platform {

// An axis-aligned rectangle in the x–y plane.
struct Bounds2D {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    // Interiors intersect: rectangles that only share an edge do not overlap.
    [[nodiscard]] bool Overlaps(const Bounds2D& other) const {
        return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
    }
    friend bool operator==(const Bounds2D&, const Bounds2D&) = default;
};

struct Shape2D {
    enum class Kind : std::uint8_t { Box, Circle };

    [[nodiscard]] static Shape2D Box(glm::vec2 center, glm::vec2 axisX, glm::vec2 halfExtents);
    [[nodiscard]] static Shape2D Circle(glm::vec2 center, float radius);

    // The box's own y axis: its x axis turned a quarter to the left.
    [[nodiscard]] glm::vec2 AxisY() const { return {-axisX.y, axisX.x}; }

    Kind kind = Kind::Circle;
    glm::vec2 center{0.0f};
    // Box only: unit x axis of the box in the world (cos, sin of its turn about z).
    glm::vec2 axisX{1.0f, 0.0f};
    // Box only: half the box's width and height along its own axes.
    glm::vec2 halfExtents{0.0f};
    // Circle only.
    float radius = 0.0f;
    Bounds2D bounds;

    // Exact: the same transform gives the same bits, so this tells whether a collider moved.
    friend bool operator==(const Shape2D&, const Shape2D&) = default;
};

// Whether the interiors of two shapes intersect. Shapes that only touch along an edge or at a
// point do not overlap, and a shape with no area (zero size or radius) overlaps nothing.
[[nodiscard]] bool Overlaps(const Shape2D& a, const Shape2D& b);

} // namespace sky::platform
