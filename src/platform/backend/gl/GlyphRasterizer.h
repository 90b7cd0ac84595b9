// GlyphRasterizer: turns one code point of the interface font at one pixel size into white
// pixels with coverage in alpha, for the glyph atlas to cut and pack. The window renders through
// SDL2_ttf, the browser through stb_truetype; the atlas and everything drawing text are the same.
#pragma once

#include <cstdint>

namespace sky::platform {

// One rendered glyph, valid until the next Render call on the same rasterizer.
struct GlyphImage {
    // Pixels the pen moves on after the glyph.
    int advance = 0;
    // Pixels from the pen to the glyph's leftmost ink (negative for glyphs that reach back).
    int minX = 0;
    // RGBA rows, `pitch` bytes apart, the top row being the line's top; null for blank glyphs.
    const std::uint8_t* rgba = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

class GlyphRasterizer {
public:
    virtual ~GlyphRasterizer() = default;

    // Whether the font is usable at this size (opening it on first use); false for good once it
    // fails, which the rasterizer reports once.
    [[nodiscard]] virtual bool Open(int pixelSize) = 0;
    // Pixels from one line's top to the next's; the size has been opened.
    [[nodiscard]] virtual int LineSkip(int pixelSize) = 0;
    // Extra pixels between two neighbouring glyphs (usually 0 or negative).
    [[nodiscard]] virtual int Kerning(int pixelSize, char32_t previous, char32_t codepoint) = 0;
    // Renders a glyph; false when the font has no metrics for it.
    [[nodiscard]] virtual bool Render(int pixelSize, char32_t codepoint, GlyphImage& out) = 0;
};

} // namespace sky::platform
