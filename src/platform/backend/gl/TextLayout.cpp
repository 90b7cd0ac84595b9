// Two steps: lines are laid left-aligned from the block's top-left corner while their widths
// are measured, then every quad is moved once its line's and the block's offsets are known.
#include "platform/backend/gl/TextLayout.h"

#include <algorithm>

namespace sky::platform {

namespace {

// Turns a UTF-8 string into textured glyph quads placed in a rectangle. Lay drives the work:
// LayLines decodes the text with NextCodepoint, asks the atlas for each glyph and fills quads_,
// lines_ and block_, with the first line's top at y 0 and later lines below it. Lay then adds one
// shift per line, found from the alignment and the measured widths. Both lists are cleared and
// refilled on each call, so an earlier call's quads are gone.
constexpr char32_t Replacement = 0xFFFD;
// Quads and lines room before the lists first grow: a HUD's longest text.
constexpr std::size_t QuadCapacity = 256;

enum class Horizontal { Left, Center, Right };
enum class Vertical { Top, Middle, Bottom };

Horizontal HorizontalOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::BottomLeft:
        return Horizontal::Left;
    case TextAlignment::TopRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::BottomRight:
        return Horizontal::Right;
    // Whatever is not named above counts as centred, just as VerticalOf falls back to the middle.
    default:
        return Horizontal::Center;
    }
}

Vertical VerticalOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::TopLeft:
    case TextAlignment::TopCenter:
    case TextAlignment::TopRight:
        return Vertical::Top;
    case TextAlignment::BottomLeft:
    case TextAlignment::BottomCenter:
    case TextAlignment::BottomRight:
        return Vertical::Bottom;
    default:
        return Vertical::Middle;
    }
}

// How far a piece of `size` starts from the start of `space`, for the alignment's share.
float Offset(Horizontal h, float space, float size) {
    // With no space the piece is aligned around a point: a size of 40 starts at -20 when centred
    // and at -40 when right-aligned.
    switch (h) {
    case Horizontal::Left:
        return 0.0f;
    case Horizontal::Center:
        return 0.5f * (space - size);
    case Horizontal::Right:
        return space - size;
    }
    return 0.0f;
}

} // namespace

TextLayout::TextLayout() {
    quads_.reserve(QuadCapacity);
    lines_.reserve(16);
}

// Needs `at` below text.size(), since the first byte is read unchecked. The lead byte gives the
// length and the top bits, and each following byte adds six more: E2 82 AC starts as 2, becomes
// 0x82, then 0x20AC, and `at` moves by 3.
char32_t TextLayout::NextCodepoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t codepoint = 0;
    // 80 to BF are continuation bytes, C0 and C1 could only begin overlong forms, and from F5 on
    // the value would pass U+10FFFF; for all of these length stays 0.
    if (lead >= 0xC2 && lead < 0xE0) {
        length = 2;
        codepoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3;
        codepoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead < 0xF5) {
        length = 4;
        codepoint = lead & 0x07u;
    }
    // Tested before the loop below, which reads up to at + length - 1 and would otherwise run past
    // a sequence cut short by the text's end.
    if (length == 0 || at + length > text.size()) {
        ++at;
        return Replacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) {
            // Only the lead byte is given up, so the byte that broke the sequence is read afresh:
            // E2 41 gives U+FFFD and then 'A'.
            ++at;
            return Replacement;
        }
        codepoint = (codepoint << 6) | (next & 0x3Fu);
    }
    at += length;
    return codepoint;
}

void TextLayout::LayLines(GlyphAtlas& atlas, std::string_view text, int pixelSize) {
    quads_.clear();
    lines_.clear();
    const auto lineSkip = static_cast<float>(atlas.LineSkip(pixelSize));
    float top = 0.0f;
    float pen = 0.0f;
    char32_t previous = 0;
    // The first line exists even for empty text, so back() is valid below and the block is at
    // least one line tall.
    lines_.push_back({0, 0.0f});
    for (std::size_t at = 0; at < text.size();) {
        const char32_t codepoint = NextCodepoint(text, at);
        if (codepoint == U'\n') {
            lines_.back().width = pen;
            lines_.push_back({quads_.size(), 0.0f});
            top -= lineSkip;
            pen = 0.0f;
            previous = 0;
            continue;
        }
        const Glyph* glyph = atlas.Find(pixelSize, codepoint);
        // A codepoint without a glyph takes no room and leaves `previous` alone, so the next glyph
        // is kerned against the last one found.
        if (glyph == nullptr) {
            continue;
        }
        if (previous != 0) {
            pen += static_cast<float>(atlas.Kerning(pixelSize, previous, codepoint));
        }
        // A glyph with no width adds no quad but still moves the pen.
        if (glyph->size.x > 0) {
            const float left = pen + static_cast<float>(glyph->offsetX);
            const float cellTop = top - static_cast<float>(glyph->offsetY);
            quads_.push_back({{left, cellTop - static_cast<float>(glyph->size.y)},
                              {left + static_cast<float>(glyph->size.x), cellTop},
                              glyph->uvMin,
                              glyph->uvMax});
        }
        pen += static_cast<float>(glyph->advance);
        previous = codepoint;
    }
    lines_.back().width = pen;
    float width = 0.0f;
    for (const Line& line : lines_) {
        width = std::max(width, line.width);
    }
    block_ = {width, lineSkip * static_cast<float>(lines_.size())};
}

void TextLayout::Lay(GlyphAtlas& atlas, std::string_view text, int pixelSize, TextAlignment alignment,
                     Rect area, bool snapToPixels) {
    // Read before laying, because Find may restart the atlas while LayLines is still collecting
    // texture coordinates.
    const std::uint32_t generation = atlas.Generation();
    LayLines(atlas, text, pixelSize);
    // The atlas started over part-way: the first glyphs' places are gone, so lay it again
    // into the fresh atlas (which this one text cannot fill).
    if (atlas.Generation() != generation) {
        LayLines(atlas, text, pixelSize);
    }

    const Horizontal horizontal = HorizontalOf(alignment);
    const float blockLeft = area.x + Offset(horizontal, area.width, block_.x);
    float blockTop = area.y + area.height;
    switch (VerticalOf(alignment)) {
    case Vertical::Top:
        break;
    case Vertical::Middle:
        // The block's top edge, as lines run downwards from it: an area from 0 to 100 with a block
        // 40 tall gives 70, leaving 30 free above and below.
        blockTop = area.y + 0.5f * (area.height + block_.y);
        break;
    case Vertical::Bottom:
        blockTop = area.y + block_.y;
        break;
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // A line's quads end where the next line's begin; an empty line has both at the same index
        // and moves nothing.
        const std::size_t end = i + 1 < lines_.size() ? lines_[i + 1].firstQuad : quads_.size();
        glm::vec2 shift{blockLeft + Offset(horizontal, block_.x, lines_[i].width), blockTop};
        if (snapToPixels) {
            // Glyph cells on whole pixels keep interface text sharp.
            shift = glm::round(shift);
        }
        for (std::size_t q = lines_[i].firstQuad; q < end; ++q) {
            quads_[q].min += shift;
            quads_[q].max += shift;
        }
    }
}

} // namespace sky::platform
