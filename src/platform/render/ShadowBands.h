// ShadowBands: which parts of a receiver's rectangle on screen a shadow may fall on, kept as a
// grid of cells, and handed back as pieces that tile the rectangle: each run of alike rows is cut
// into runs of marked and unmarked cells. A piece handed back as unshadowed holds no marked
// pixel. Pure bookkeeping on whole pixels, no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/ShadowReach.h"

namespace sky::platform {

class ShadowBands {
public:
    // Cells are this many pixels square, counted from the rectangle's bottom-left corner, or wider
    // where the rectangle is more than MaxColumns of them wide.
    static constexpr int CellPixels = 64;
    static constexpr int MaxColumns = 64;

    // Starts over for a receiver covering `area` on screen, nothing marked. The rows' list grows
    // only when an area has more rows than any before.
    void Begin(const PixelRect& area);
    // A shadow may fall within `rect` (clipped to the area).
    void Mark(const PixelRect& rect);

    [[nodiscard]] const PixelRect& Area() const { return area_; }
    [[nodiscard]] bool AnyMarked() const { return marked_ > 0; }
    // Pixels of the area in no marked cell: what the pieces hand back as unshadowed.
    [[nodiscard]] long long UnmarkedArea() const;

    // Calls piece(rect, shadowed) for each piece; together they cover the area once.
    template <typename Piece> void ForEachPiece(Piece&& piece) const {
        int row = 0;
        while (row < rows_) {
            const std::uint64_t cells = RowCells(row);
            int end = row + 1;
            while (end < rows_ && RowCells(end) == cells) {
                ++end;
            }
            const int y0 = RowBottom(row);
            const int y1 = RowBottom(end);
            int column = 0;
            while (column < columns_) {
                const bool shadowed = ((cells >> column) & 1u) != 0;
                int stop = column + 1;
                while (stop < columns_ && (((cells >> stop) & 1u) != 0) == shadowed) {
                    ++stop;
                }
                piece(PixelRect{ColumnLeft(column), y0, ColumnLeft(stop), y1}, shadowed);
                column = stop;
            }
            row = end;
        }
    }

private:
    [[nodiscard]] std::uint64_t RowCells(int row) const { return cells_[static_cast<std::size_t>(row)]; }
    // The left edge of a column of cells, the area's right edge for the column past its last.
    [[nodiscard]] int ColumnLeft(int column) const;
    // The bottom edge of a row of cells, the area's top edge for the row past its last.
    [[nodiscard]] int RowBottom(int row) const;

    PixelRect area_;
    int rows_ = 0;
    int columns_ = 0;
    int cellWidth_ = CellPixels;
    int marked_ = 0;
    // Per row, a bit per column: set where a shadow may fall.
    std::vector<std::uint64_t> cells_;
};

} // namespace sky::platform
