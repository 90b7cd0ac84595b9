// Cutting a receiver's screen rectangle into pieces: the pieces tile it exactly once, every
// marked pixel lies in a shadowed piece, alike rows share their pieces, and nothing marked leaves
// one unshadowed piece.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/ShadowBands.h"

namespace sky::platform {
namespace {

struct Piece {
    PixelRect rect;
    bool shadowed;
};

std::vector<Piece> PiecesOf(const ShadowBands& bands) {
    std::vector<Piece> pieces;
    bands.ForEachPiece([&](const PixelRect& rect, bool shadowed) { pieces.push_back({rect, shadowed}); });
    return pieces;
}

// How many pieces hold the pixel, and whether one of them is shadowed.
std::pair<int, bool> Cover(const std::vector<Piece>& pieces, int x, int y) {
    int count = 0;
    bool shadowed = false;
    for (const Piece& piece : pieces) {
        if (x >= piece.rect.x0 && x < piece.rect.x1 && y >= piece.rect.y0 && y < piece.rect.y1) {
            ++count;
            shadowed = shadowed || piece.shadowed;
        }
    }
    return {count, shadowed};
}

TEST(ShadowBands, PiecesTileTheAreaOnceAndEveryMarkedPixelIsInAShadowedOne) {
    // An area not on the cells' grid, wider than the cells allow, and a few marks, one past its edge.
    for (const PixelRect area : {PixelRect{13, 7, 613, 407}, PixelRect{0, 0, 5000, 130}}) {
        ShadowBands bands;
        bands.Begin(area);
        const PixelRect marks[] = {{100, 50, 140, 60}, {400, 200, 420, 390}, {590, 380, 700, 500}};
        for (const PixelRect& mark : marks) {
            bands.Mark(mark);
        }
        const std::vector<Piece> pieces = PiecesOf(bands);
        long long unshadowed = 0;
        for (const Piece& piece : pieces) {
            unshadowed += piece.shadowed ? 0 : piece.rect.Area();
        }
        EXPECT_EQ(unshadowed, bands.UnmarkedArea());
        for (int y = area.y0; y < area.y1; y += 3) {
            for (int x = area.x0; x < area.x1; x += 3) {
                const auto [count, shadowed] = Cover(pieces, x, y);
                ASSERT_EQ(count, 1) << x << ", " << y;
                bool marked = false;
                for (const PixelRect& mark : marks) {
                    marked = marked || (x >= mark.x0 && x < mark.x1 && y >= mark.y0 && y < mark.y1);
                }
                if (marked) {
                    ASSERT_TRUE(shadowed) << x << ", " << y;
                }
            }
        }
    }
}

TEST(ShadowBands, AlikeRowsShareTheirPiecesAndNothingMarkedIsOnePiece) {
    ShadowBands bands;
    const PixelRect area{0, 0, 640, 640};
    bands.Begin(area);
    EXPECT_FALSE(bands.AnyMarked());
    std::vector<Piece> pieces = PiecesOf(bands);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].rect, area);
    EXPECT_FALSE(pieces[0].shadowed);

    // A column of shadow down the middle: left, middle and right, the full height each.
    bands.Mark({300, 0, 340, 640});
    EXPECT_TRUE(bands.AnyMarked());
    pieces = PiecesOf(bands);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_FALSE(pieces[0].shadowed);
    EXPECT_TRUE(pieces[1].shadowed);
    EXPECT_FALSE(pieces[2].shadowed);
    EXPECT_EQ(pieces[1].rect, (PixelRect{256, 0, 384, 640})) << "whole cells";

    // Starting over forgets the marks.
    bands.Begin(area);
    EXPECT_EQ(bands.UnmarkedArea(), area.Area());
}

} // namespace
} // namespace sky::platform
