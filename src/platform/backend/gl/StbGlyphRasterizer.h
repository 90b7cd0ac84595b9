// StbGlyphRasterizer: the browser's glyphs, rendered by stb_truetype from a TrueType file in the
// packed content (DejaVu Sans from fonts-dejavu-core), with the metrics SDL2_ttf gives the
// window: a pixel size is the em size, lines are the font's ascent to descent plus its gap.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/gl/GlyphRasterizer.h"

struct stbtt_fontinfo;

namespace sky::platform {

class StbGlyphRasterizer final : public GlyphRasterizer {
public:
    explicit StbGlyphRasterizer(std::string fontPath);
    ~StbGlyphRasterizer() override;
    StbGlyphRasterizer(const StbGlyphRasterizer&) = delete;
    StbGlyphRasterizer& operator=(const StbGlyphRasterizer&) = delete;

    bool Open(int pixelSize) override;
    int LineSkip(int pixelSize) override;
    int Kerning(int pixelSize, char32_t previous, char32_t codepoint) override;
    bool Render(int pixelSize, char32_t codepoint, GlyphImage& out) override;

private:
    // The font's vertical metrics at one size, in pixels.
    struct SizeMetrics {
        float scale = 0.0f;
        int ascent = 0;
        int height = 0;
        int lineSkip = 0;
    };

    [[nodiscard]] bool Load();
    [[nodiscard]] const SizeMetrics& MetricsFor(int pixelSize);

    std::string fontPath_;
    bool tried_ = false;
    bool failed_ = false;
    std::vector<unsigned char> file_;
    std::unique_ptr<stbtt_fontinfo> font_;
    std::map<int, SizeMetrics> sizes_;
    // The last rendered glyph as RGBA, which `GlyphImage::rgba` points into.
    std::vector<unsigned char> coverage_;
    std::vector<std::uint8_t> rgba_;
};

} // namespace sky::platform
