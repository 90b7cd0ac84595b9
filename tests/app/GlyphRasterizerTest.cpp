// The browser's glyphs (stb_truetype) laid out as the window's (SDL2_ttf) are, so that texts sit
// and wrap the same on both: per glyph the advance, the ink's place from the pen and from the
// line's top within a pixel, and the line height; and a font that does not open draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/backend/gl/StbGlyphRasterizer.h"
#include "platform/backend/window/TtfGlyphRasterizer.h"
#include "platform/core/Log.h"

namespace sky::platform {
namespace {

struct Ink {
    int advance = 0;
    int left = 0; // pixels from the pen to the first inked column
    int top = 0;  // pixels from the line's top to the first inked row
    bool inked = false;
};

Ink InkOf(GlyphRasterizer& rasterizer, int pixelSize, char32_t codepoint) {
    GlyphImage image;
    EXPECT_TRUE(rasterizer.Render(pixelSize, codepoint, image));
    Ink ink;
    ink.advance = image.advance;
    int firstColumn = image.width;
    int firstRow = image.height;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.rgba[static_cast<std::size_t>(y) * image.pitch + static_cast<std::size_t>(x) * 4 + 3] >
                96) {
                firstColumn = std::min(firstColumn, x);
                firstRow = std::min(firstRow, y);
                ink.inked = true;
            }
        }
    }
    ink.left = std::min(0, image.minX) + firstColumn;
    ink.top = firstRow;
    return ink;
}

TEST(GlyphRasterizer, TheBrowsersGlyphsSitWhereTheWindowsDo) {
    TtfGlyphRasterizer window;
    StbGlyphRasterizer browser(TtfGlyphRasterizer::DefaultFontPath);
    for (const int size : {14, 28, 56}) {
        ASSERT_TRUE(window.Open(size));
        ASSERT_TRUE(browser.Open(size));
        EXPECT_NEAR(browser.LineSkip(size), window.LineSkip(size), 1) << "size " << size;
        for (const char32_t codepoint : std::u32string(U"Hgjy0%Ww,'")) {
            const Ink want = InkOf(window, size, codepoint);
            const Ink got = InkOf(browser, size, codepoint);
            const std::string what = "size " + std::to_string(size) + ", U+" + std::to_string(codepoint);
            ASSERT_TRUE(want.inked && got.inked) << what;
            EXPECT_NEAR(got.advance, want.advance, 1) << what;
            EXPECT_NEAR(got.left, want.left, 1) << what;
            EXPECT_NEAR(got.top, want.top, 1) << what;
        }
    }
}

TEST(GlyphRasterizer, ASpaceOnlyMovesThePen) {
    StbGlyphRasterizer browser(TtfGlyphRasterizer::DefaultFontPath);
    GlyphImage image;
    ASSERT_TRUE(browser.Render(20, U' ', image));
    EXPECT_GT(image.advance, 0);
    EXPECT_EQ(image.rgba, nullptr);
}

TEST(GlyphRasterizer, AFontThatDoesNotOpenIsReportedOnceAndDrawsNothing) {
    LogCapture log;
    StbGlyphRasterizer browser("/nonexistent/font.ttf");
    EXPECT_FALSE(browser.Open(20));
    EXPECT_FALSE(browser.Open(30));
    GlyphImage image;
    EXPECT_FALSE(browser.Render(20, U'A', image));
    EXPECT_EQ(browser.LineSkip(20), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
}

} // namespace
} // namespace sky::platform
