// GlyphAtlas: every glyph the frame's texts use, rendered once per pixel size by the platform's
// GlyphRasterizer (DejaVu Sans) into one white-on-clear texture, so drawing any text, however often it
// changes, is quads into that texture and allocates nothing once its glyphs are in. When the
// texture is full it starts over (Generation() changes) and glyphs are rendered again as asked.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/backend/gl/GlObjects.h"
#include "platform/backend/gl/GlyphRasterizer.h"

namespace sky::platform {

struct Glyph {
    // The glyph's cell in pixels: its inked pixels with a clear pixel around them.
    glm::ivec2 size{0};
    // Pixels from the pen position to the cell's left edge (negative for glyphs that reach back).
    int offsetX = 0;
    // Pixels from the line's top down to the cell's top edge.
    int offsetY = 0;
    // Pixels the pen moves on after this glyph.
    int advance = 0;
    // The cell in the atlas, in texture coordinates (v grows downwards, the rows' upload order).
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
};

class GlyphAtlas {
public:
    // Pixel sizes outside this range are clamped: smaller is unreadable, larger wastes the atlas.
    static constexpr int MinPixelSize = 4;
    static constexpr int MaxPixelSize = 256;
    // Width and height of the atlas texture in pixels.
    static constexpr int TextureSize = 1024;

    explicit GlyphAtlas(std::unique_ptr<GlyphRasterizer> rasterizer);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a code point at a pixel size, rendered now if it is new; null when the font
    // cannot be opened (reported once) or the glyph cannot be rendered.
    [[nodiscard]] const Glyph* Find(int pixelSize, char32_t codepoint);
    // Pixels from one line's top to the next's at this size; 0 without a font.
    [[nodiscard]] int LineSkip(int pixelSize);
    // Extra pixels between two neighbouring glyphs (usually 0 or negative).
    [[nodiscard]] int Kerning(int pixelSize, char32_t previous, char32_t codepoint);

    [[nodiscard]] GLuint Texture() const { return texture_.Id(); }
    // Changes each time the atlas starts over; texture coordinates taken before are stale.
    [[nodiscard]] std::uint32_t Generation() const { return generation_; }
    [[nodiscard]] std::size_t GlyphCount() const { return glyphs_.size(); }

    [[nodiscard]] static int ClampPixelSize(int pixelSize);

private:
    [[nodiscard]] bool FontFor(int pixelSize);
    [[nodiscard]] bool Place(glm::ivec2 size, glm::ivec2& at);
    void StartOver();

    std::unique_ptr<GlyphRasterizer> rasterizer_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    GlTexture texture_;
    // Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
    glm::ivec2 cursor_{0};
    int shelfHeight_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace sky::platform
