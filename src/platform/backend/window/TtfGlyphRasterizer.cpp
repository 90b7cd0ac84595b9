// Opening the font once per size through SDL2_ttf, rendering blended glyphs and converting them
// to RGBA for the atlas.
#include "platform/backend/window/TtfGlyphRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "platform/core/Log.h"

namespace sky::platform {

TtfGlyphRasterizer::TtfGlyphRasterizer(std::string fontPath) : fontPath_(std::move(fontPath)) {}

TtfGlyphRasterizer::~TtfGlyphRasterizer() {
    SDL_FreeSurface(last_);
    for (auto& [size, font] : fonts_) {
        TTF_CloseFont(font);
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

TTF_Font* TtfGlyphRasterizer::FontFor(int pixelSize) {
    if (fontFailed_) {
        return nullptr;
    }
    if (const auto found = fonts_.find(pixelSize); found != fonts_.end()) {
        return found->second;
    }
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            fontFailed_ = true;
            Log::Error(std::string("TEXT: SDL_ttf does not start (") + TTF_GetError() +
                       "); no text is drawn");
            return nullptr;
        }
        ttfStarted_ = true;
    }
    // At SDL_ttf's 72 dots per inch a point is a pixel.
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (font == nullptr) {
        fontFailed_ = true;
        Log::Error("TEXT: [" + fontPath_ + "] does not open (" + TTF_GetError() +
                   "); no text is drawn. Install fonts-dejavu-core (scripts/deps.sh)");
        return nullptr;
    }
    fonts_.emplace(pixelSize, font);
    return font;
}

bool TtfGlyphRasterizer::Open(int pixelSize) {
    return FontFor(pixelSize) != nullptr;
}

int TtfGlyphRasterizer::LineSkip(int pixelSize) {
    TTF_Font* font = FontFor(pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

int TtfGlyphRasterizer::Kerning(int pixelSize, char32_t previous, char32_t codepoint) {
    TTF_Font* font = FontFor(pixelSize);
    return font ? TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint) : 0;
}

bool TtfGlyphRasterizer::Render(int pixelSize, char32_t codepoint, GlyphImage& out) {
    TTF_Font* font = FontFor(pixelSize);
    if (font == nullptr) {
        return false;
    }
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
        return false;
    }
    out = GlyphImage{};
    out.advance = advance;
    out.minX = minX;
    SDL_FreeSurface(last_);
    last_ = nullptr;
    // Blank glyphs (spaces) only move the pen; SDL_ttf may refuse to render them at all.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = maxX > minX ? TTF_RenderGlyph32_Blended(font, codepoint, white) : nullptr;
    if (rendered == nullptr) {
        return true;
    }
    // NOTE: SDL_ttf hands back ARGB8888 with padded rows (BGRA bytes in memory); GL wants RGBA.
    last_ = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (last_ != nullptr) {
        out.rgba = static_cast<const std::uint8_t*>(last_->pixels);
        out.width = last_->w;
        out.height = last_->h;
        out.pitch = last_->pitch;
    }
    return true;
}

} // namespace sky::platform
