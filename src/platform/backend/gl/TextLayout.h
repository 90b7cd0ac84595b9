// Lays a text out as glyph quads: lines broken at '\n', each line placed by the alignment's
// horizontal part, the block placed in a rectangle by its vertical and horizontal parts. Units
// are pixels at the glyph atlas's size, y up; texts in the world scale the result down to
// world units. Depends on GlyphAtlas.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/backend/gl/GlyphAtlas.h"
#include "platform/render/Rect.h"
#include "platform/ui/TextAlignment.h"

namespace sky::platform {

struct GlyphQuad {
    // Bottom-left and top-right corners.
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

class TextLayout {
public:
    TextLayout();

    // Lays `text` out at `pixelSize` inside `area` (a zero-size area is a point to align
    // around), each line on whole pixels when `snapToPixels`. The quads stay valid until the
    // next call.
    void Lay(GlyphAtlas& atlas, std::string_view text, int pixelSize, TextAlignment alignment, Rect area,
             bool snapToPixels);

    [[nodiscard]] const std::vector<GlyphQuad>& Quads() const { return quads_; }
    // Width and height of the laid block.
    [[nodiscard]] glm::vec2 BlockSize() const { return block_; }

    // The next code point of UTF-8 text from `at` on, moving `at` past it; malformed bytes read
    // as U+FFFD one byte at a time.
    [[nodiscard]] static char32_t NextCodepoint(std::string_view text, std::size_t& at);

private:
    struct Line {
        std::size_t firstQuad;
        float width;
    };

    void LayLines(GlyphAtlas& atlas, std::string_view text, int pixelSize);

    std::vector<GlyphQuad> quads_;
    std::vector<Line> lines_;
    glm::vec2 block_{0.0f};
};

} // namespace sky::platform
