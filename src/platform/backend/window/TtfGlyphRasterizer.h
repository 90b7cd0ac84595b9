// TtfGlyphRasterizer: the window's glyphs, rendered by SDL2_ttf from a TrueType file (DejaVu Sans
// from fonts-dejavu-core) and converted to RGBA. One opened font per pixel size, kept until the
// rasterizer goes.
#pragma once

#include <map>
#include <string>

#include "platform/backend/gl/GlyphRasterizer.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace sky::platform {

class TtfGlyphRasterizer final : public GlyphRasterizer {
public:
    // The interface font (fonts-dejavu-core).
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    explicit TtfGlyphRasterizer(std::string fontPath = DefaultFontPath);
    ~TtfGlyphRasterizer() override;
    TtfGlyphRasterizer(const TtfGlyphRasterizer&) = delete;
    TtfGlyphRasterizer& operator=(const TtfGlyphRasterizer&) = delete;

    bool Open(int pixelSize) override;
    int LineSkip(int pixelSize) override;
    int Kerning(int pixelSize, char32_t previous, char32_t codepoint) override;
    bool Render(int pixelSize, char32_t codepoint, GlyphImage& out) override;

private:
    [[nodiscard]] TTF_Font* FontFor(int pixelSize);

    std::string fontPath_;
    bool fontFailed_ = false;
    bool ttfStarted_ = false;
    std::map<int, TTF_Font*> fonts_;
    // The last rendered glyph, which `GlyphImage::rgba` points into.
    SDL_Surface* last_ = nullptr;
};

} // namespace sky::platform
