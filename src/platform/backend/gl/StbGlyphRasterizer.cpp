// Loading the font file once, scaling it per size, and rendering each glyph's coverage into a
// line-tall RGBA image the way SDL2_ttf lays one out: the top row is the line's top (the ascent),
// the pen sits at the left edge, or right of it for glyphs that reach back.
#include "platform/backend/gl/StbGlyphRasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include "platform/core/Log.h"

namespace sky::platform {

// Turns code points into line-tall images with stb_truetype, and answers spacing questions from
// the same font. The constructor only keeps the path; each public call goes through Load, which
// reads the file the first time and afterwards repeats that result. MetricsFor keeps the rounded
// measures of each size and needs a loaded font. Render draws coverage into one member buffer,
// spreads it into a second and hands out a pointer to that, so an image must be used or copied
// before the next Render.
StbGlyphRasterizer::StbGlyphRasterizer(std::string fontPath) : fontPath_(std::move(fontPath)) {}

StbGlyphRasterizer::~StbGlyphRasterizer() = default;

bool StbGlyphRasterizer::Load() {
    if (tried_) {
        return !failed_;
    }
    tried_ = true;
    std::ifstream in(fontPath_, std::ios::binary);
    // A file that cannot be opened leaves this empty. stb keeps pointing into these bytes, so they
    // must stay unchanged for as long as the font is used.
    file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font_ = std::make_unique<stbtt_fontinfo>();
    // Emptiness is tested first, since stb reads the header without knowing the buffer's length.
    if (file_.empty() ||
        stbtt_InitFont(font_.get(), file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0)) == 0) {
        failed_ = true;
        Log::Error("TEXT: [" + fontPath_ + "] does not open; no text is drawn");
    }
    return !failed_;
}

const StbGlyphRasterizer::SizeMetrics& StbGlyphRasterizer::MetricsFor(int pixelSize) {
    if (const auto found = sizes_.find(pixelSize); found != sizes_.end()) {
        return found->second;
    }
    SizeMetrics metrics;
    // The pixel size is the height of the em square, not of the line. With 1000 units to the em,
    // size 20 gives a scale of 0.02; an ascent of 905 and descent of -212 then become 19 and 5
    // pixels, a height of 24, while the line skip with no gap is 22.34 rounded up to 23.
    metrics.scale = stbtt_ScaleForMappingEmToPixels(font_.get(), static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &gap);
    metrics.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * metrics.scale));
    const int below = static_cast<int>(std::ceil(static_cast<float>(-descent) * metrics.scale));
    metrics.height = metrics.ascent + below;
    metrics.lineSkip =
        static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * metrics.scale));
    return sizes_.emplace(pixelSize, metrics).first->second;
}

bool StbGlyphRasterizer::Open(int pixelSize) {
    (void)pixelSize;
    // One scalable outline serves every size, so only the file decides the answer.
    return Load();
}

int StbGlyphRasterizer::LineSkip(int pixelSize) {
    return Load() ? MetricsFor(pixelSize).lineSkip : 0;
}

int StbGlyphRasterizer::Kerning(int pixelSize, char32_t previous, char32_t codepoint) {
    if (!Load()) {
        return 0;
    }
    const int units =
        stbtt_GetCodepointKernAdvance(font_.get(), static_cast<int>(previous), static_cast<int>(codepoint));
    // Rounded to the nearest pixel: at a scale of 0.02, -37 units give -1 and -20 units give 0.
    return static_cast<int>(std::lround(static_cast<float>(units) * MetricsFor(pixelSize).scale));
}

// On false, out is left untouched. A glyph without ink, such as a space, returns true with its
// advance and no pixels.
bool StbGlyphRasterizer::Render(int pixelSize, char32_t codepoint, GlyphImage& out) {
    if (!Load()) {
        return false;
    }
    const int glyphIndex = stbtt_FindGlyphIndex(font_.get(), static_cast<int>(codepoint));
    if (glyphIndex == 0 && codepoint != 0) {
        // Not in the font: drawn as nothing, as SDL2_ttf's missing glyph would be unreadable anyway.
        return false;
    }
    const SizeMetrics& metrics = MetricsFor(pixelSize);
    int advanceUnits = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(font_.get(), glyphIndex, &advanceUnits, &bearing);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // The box is relative to the pen on the baseline with y growing downwards, so y0 is negative
    // for ink above the baseline.
    stbtt_GetGlyphBitmapBox(font_.get(), glyphIndex, metrics.scale, metrics.scale, &x0, &y0, &x1, &y1);
    out = GlyphImage{};
    out.advance = static_cast<int>(std::lround(static_cast<float>(advanceUnits) * metrics.scale));
    out.minX = x0;
    const int inkWidth = x1 - x0;
    const int inkHeight = y1 - y0;
    if (inkWidth <= 0 || inkHeight <= 0) {
        return true;
    }
    coverage_.assign(static_cast<std::size_t>(inkWidth) * static_cast<std::size_t>(inkHeight), 0);
    stbtt_MakeGlyphBitmap(font_.get(), coverage_.data(), inkWidth, inkHeight, inkWidth, metrics.scale,
                          metrics.scale, glyphIndex);
    // The image spans the line's height and starts at the pen (or at the ink, left of it).
    const int left = x0 - std::min(0, x0);
    // With x0 = -2, x1 = 9 and an advance of 8, the ink starts in column 0 and the width is 11;
    // with x0 = 1 and an advance of 10, it starts in column 1 and the width is 10.
    const int width = std::max(out.advance, x1) - std::min(0, x0);
    // Ink reaching below the line's descent makes the image taller instead of being cut.
    const int height = std::max(metrics.height, metrics.ascent + y1);
    rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (int y = 0; y < inkHeight; ++y) {
        const int row = metrics.ascent + y0 + y;
        // Ink above the ascent gives negative rows, which are cut off to keep the image's top at
        // the line's top.
        if (row < 0 || row >= height) {
            continue;
        }
        for (int x = 0; x < inkWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(left + x)) *
                                   4;
            // White everywhere there is ink, with the coverage in alpha alone, so multiplying by a
            // tint gives the text its colour.
            rgba_[at + 0] = 255;
            rgba_[at + 1] = 255;
            rgba_[at + 2] = 255;
            rgba_[at + 3] = coverage_[static_cast<std::size_t>(y) * static_cast<std::size_t>(inkWidth) +
                                      static_cast<std::size_t>(x)];
        }
    }
    out.rgba = rgba_.data();
    out.width = width;
    out.height = height;
    out.pitch = width * 4;
    return true;
}

} // namespace sky::platform
