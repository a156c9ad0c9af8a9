/*
 * Fills the box-sized bitmap from the tile by working out the source column and row of each
 * destination pixel once per axis, so that the copy itself is only table lookups. Both bitmaps are
 * read as 32-bit words, which SizeTile has to ensure first.
 */
#include "canvas/images/BackgroundImageComposer.h"

#include <vector>

namespace {

// Source index along one axis for each destination index, -1 where no tile
// covers it. With repetition the tiles continue both ways from the first.
std::vector<int> SourceIndices(int boxSize, int tileSize, long long first, bool repeat)
{
    std::vector<int> indices(size_t(boxSize), -1);
    for (int i = 0; i < boxSize; ++i) {
        long long offset = i - first;
        // The remainder of a negative offset is negative in C++, hence the second step: with first
        // 3 and tileSize 10, index 0 gives -3, then 7. A tileSize of 0 must not get here.
        if (repeat)
            indices[size_t(i)] = int(((offset % tileSize) + tileSize) % tileSize);
        else if (offset >= 0 && offset < tileSize)
            indices[size_t(i)] = int(offset);
    }
    return indices;
}

}

void BackgroundImageComposer::DrawTiles(gfx::Bitmap& result, long long x0, long long y0, bool repeatX, bool repeatY) const
{
    const std::vector<int> columns = SourceIndices(boxWidth_, tileWidth_, x0, repeatX);
    const std::vector<int> rows = SourceIndices(boxHeight_, tileHeight_, y0, repeatY);
    for (int y = 0; y < boxHeight_; ++y) {
        if (rows[size_t(y)] < 0)
            continue;
        const uint32_t* source = picture_->Row(rows[size_t(y)]);
        uint32_t* target = result.Row(y);
        for (int x = 0; x < boxWidth_; ++x) {
            const int column = columns[size_t(x)];
            if (column >= 0)
                target[x] = source[column];
        }
    }
}
