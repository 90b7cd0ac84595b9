// Rendering glyphs through the platform's rasterizer, cutting each to its ink, packing them on
// shelves in the atlas texture, and starting over when it is full.
#include "platform/backend/gl/GlyphAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Log.h"

namespace sky::platform {

namespace {

// Clear pixels between cells, so filtering never bleeds a neighbour in.
constexpr int Padding = 1;
// Clear pixels kept around a glyph's ink, so that a filtered sample at its cell's edge reads the
// same texels as it would in the glyph's whole rendered surface.
constexpr int InkMargin = 1;

std::uint64_t GlyphKey(int pixelSize, char32_t codepoint) {
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}

// The part of a rendered glyph worth drawing, in its surface's pixels (max exclusive).
struct InkBox {
    glm::ivec2 min{0};
    glm::ivec2 max{0};

    [[nodiscard]] glm::ivec2 Size() const { return max - min; }
};

// The pixels with any coverage and InkMargin around them (where the image has them); empty
// when nothing is inked. NOTE: rasterizers render every glyph the font's full height tall, mostly
// clear, and each clear pixel drawn is still blended: cut to its ink, a lower-case letter costs
// about half as much to draw.
InkBox FindInk(const GlyphImage& image) {
    glm::ivec2 low{image.width, image.height};
    glm::ivec2 high{0, 0};
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.rgba + static_cast<std::ptrdiff_t>(y) * image.pitch;
        for (int x = 0; x < image.width; ++x) {
            if (row[x * 4 + 3] != 0) {
                low = glm::min(low, glm::ivec2(x, y));
                high = glm::max(high, glm::ivec2(x + 1, y + 1));
            }
        }
    }
    if (high.x <= low.x) {
        return {};
    }
    return {glm::max(low - InkMargin, glm::ivec2(0)),
            glm::min(high + InkMargin, glm::ivec2(image.width, image.height))};
}

} // namespace

GlyphAtlas::GlyphAtlas(std::unique_ptr<GlyphRasterizer> rasterizer)
    : rasterizer_(std::move(rasterizer)), texture_(MakeTexture()) {
    gl.BindTexture(GL_TEXTURE_2D, texture_.Id());
    // Cleared once, so the padding between cells reads clear.
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(TextureSize) * TextureSize * 4, 0);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, TextureSize, TextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  clear.data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glyphs_.reserve(512);
}

int GlyphAtlas::ClampPixelSize(int pixelSize) {
    return std::clamp(pixelSize, MinPixelSize, MaxPixelSize);
}

bool GlyphAtlas::FontFor(int pixelSize) {
    return rasterizer_ != nullptr && rasterizer_->Open(pixelSize);
}

int GlyphAtlas::LineSkip(int pixelSize) {
    pixelSize = ClampPixelSize(pixelSize);
    return FontFor(pixelSize) ? rasterizer_->LineSkip(pixelSize) : 0;
}

int GlyphAtlas::Kerning(int pixelSize, char32_t previous, char32_t codepoint) {
    pixelSize = ClampPixelSize(pixelSize);
    return FontFor(pixelSize) ? rasterizer_->Kerning(pixelSize, previous, codepoint) : 0;
}

void GlyphAtlas::StartOver() {
    glyphs_.clear();
    cursor_ = {0, 0};
    shelfHeight_ = 0;
    ++generation_;
    Log::Warning("TEXT: glyph atlas full; starting it over (many sizes or scripts at once)");
}

bool GlyphAtlas::Place(glm::ivec2 size, glm::ivec2& at) {
    const glm::ivec2 padded = size + Padding;
    if (padded.x > TextureSize || padded.y > TextureSize) {
        return false;
    }
    if (cursor_.x + padded.x > TextureSize) {
        cursor_ = {0, cursor_.y + shelfHeight_};
        shelfHeight_ = 0;
    }
    if (cursor_.y + padded.y > TextureSize) {
        StartOver();
    }
    at = cursor_;
    cursor_.x += padded.x;
    shelfHeight_ = std::max(shelfHeight_, padded.y);
    return true;
}

const Glyph* GlyphAtlas::Find(int pixelSize, char32_t codepoint) {
    pixelSize = ClampPixelSize(pixelSize);
    if (const auto found = glyphs_.find(GlyphKey(pixelSize, codepoint)); found != glyphs_.end()) {
        return &found->second;
    }
    GlyphImage image;
    if (!FontFor(pixelSize) || !rasterizer_->Render(pixelSize, codepoint, image)) {
        return nullptr;
    }
    Glyph glyph;
    glyph.advance = image.advance;
    glyph.offsetX = std::min(0, image.minX);

    const InkBox ink = image.rgba != nullptr ? FindInk(image) : InkBox{};
    glm::ivec2 at{0};
    if (ink.Size().x > 0 && Place(ink.Size(), at)) {
        gl.BindTexture(GL_TEXTURE_2D, texture_.Id());
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, image.pitch / 4);
        const std::uint8_t* first =
            image.rgba + static_cast<std::ptrdiff_t>(ink.min.y) * image.pitch + ink.min.x * 4;
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, ink.Size().x, ink.Size().y, GL_RGBA, GL_UNSIGNED_BYTE,
                         first);
        gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glyph.size = ink.Size();
        glyph.offsetX += ink.min.x;
        glyph.offsetY = ink.min.y;
        const float texel = 1.0f / static_cast<float>(TextureSize);
        glyph.uvMin = glm::vec2(at) * texel;
        glyph.uvMax = glm::vec2(at + glyph.size) * texel;
    }
    return &glyphs_.emplace(GlyphKey(pixelSize, codepoint), glyph).first->second;
}

} // namespace sky::platform
