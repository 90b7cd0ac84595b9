// Marking sets the bits of the cells a rectangle touches, row by row.
#include "platform/render/ShadowBands.h"

#include <algorithm>

namespace sky::platform {

// Starts a new marking pass over `area`; Mark and UnmarkedArea both work on the grid laid out
// here.
void ShadowBands::Begin(const PixelRect& area) {
    area_ = area;
    marked_ = 0;
    if (area.Empty()) {
        rows_ = 0;
        columns_ = 0;
        return;
    }
    const int width = area.x1 - area.x0;
    // Cells widen on a broad area, with the division rounded up, so that the columns never exceed
    // MaxColumns.
    cellWidth_ = std::max(CellPixels, (width + MaxColumns - 1) / MaxColumns);
    columns_ = (width + cellWidth_ - 1) / cellWidth_;
    rows_ = (area.y1 - area.y0 + CellPixels - 1) / CellPixels;
    if (cells_.size() < static_cast<std::size_t>(rows_)) {
        cells_.resize(static_cast<std::size_t>(rows_));
    }
    // Storage never shrinks, so rows in use must be cleared of the previous pass's bits.
    std::fill_n(cells_.begin(), rows_, std::uint64_t{0});
}

void ShadowBands::Mark(const PixelRect& rect) {
    const PixelRect inside = rect.Intersected(area_);
    // Also catches every rectangle after an empty Begin, which leaves cellWidth_ unset for that
    // area.
    if (inside.Empty()) {
        return;
    }
    const int column0 = (inside.x0 - area_.x0) / cellWidth_;
    // x1 is exclusive, so the last covered pixel is x1 - 1; without the -1, a rectangle ending on
    // a cell edge would mark the next cell.
    const int column1 = (inside.x1 - 1 - area_.x0) / cellWidth_ + 1;
    const int row0 = (inside.y0 - area_.y0) / CellPixels;
    const int row1 = (inside.y1 - 1 - area_.y0) / CellPixels + 1;
    // Bits column0 .. column1 - 1.
    const std::uint64_t below1 = column1 >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << column1) - 1u;
    const std::uint64_t below0 = (std::uint64_t{1} << column0) - 1u;
    // With column0 = 2 and column1 = 5, binary 11111 without 00011 leaves 11100: columns 2, 3 and
    // 4.
    const std::uint64_t bits = below1 & ~below0;
    for (int row = row0; row < row1; ++row) {
        cells_[static_cast<std::size_t>(row)] |= bits;
    }
    ++marked_;
}

long long ShadowBands::UnmarkedArea() const {
    long long unmarked = 0;
    for (int row = 0; row < rows_; ++row) {
        const long long height = RowBottom(row + 1) - RowBottom(row);
        const std::uint64_t cells = RowCells(row);
        for (int column = 0; column < columns_; ++column) {
            if (((cells >> column) & 1u) == 0) {
                unmarked += height * (ColumnLeft(column + 1) - ColumnLeft(column));
            }
        }
    }
    return unmarked;
}

int ShadowBands::ColumnLeft(int column) const {
    // Clamped because the last cell may overhang the area; UnmarkedArea then counts only pixels
    // inside it.
    return std::min(area_.x0 + column * cellWidth_, area_.x1);
}

int ShadowBands::RowBottom(int row) const {
    return std::min(area_.y0 + row * CellPixels, area_.y1);
}

} // namespace sky::platform
