#pragma once
// Prepares a box's CSS background image as one bitmap of the box's size:
// the picture scaled to the background size, the first tile at the
// background position, repeated in the allowed directions and cut at the box
// edges, then clipped to the box's rounded corners.
#include "platform/gfx/Bitmap.h"

#include <memory>

struct CBackgroundPosition;
struct CStyleTable;

class BackgroundImageComposer {
public:
    // The picture and the style record are borrowed and must outlive the
    // composer.
    BackgroundImageComposer(const gfx::Bitmap* picture, CStyleTable* style, int boxWidth, int boxHeight);

    // A new bitmap of the box size; null without a picture or a style
    // record, or when the box is empty or too large. A tile side of 0 or less
    // leaves the bitmap transparent.
    std::unique_ptr<gfx::Bitmap> Compose();
    // A new bitmap of the box size showing the image (tiled from (0, 0))
    // only inside the rounded box; null when the record has no border radius.
    std::unique_ptr<gfx::Bitmap> ClipToRadius(const gfx::Bitmap& image) const;

private:
    void SizeTile();
    int PositionOffset(const CBackgroundPosition& position, int box, int tile, int farKeyword) const;
    // Copies the tiles whose first tile lies at (x0, y0) into the result.
    void DrawTiles(gfx::Bitmap& result, long long x0, long long y0, bool repeatX, bool repeatY) const;

    std::unique_ptr<gfx::Bitmap> scaledTile_;
    int boxWidth_;
    int boxHeight_;
    const gfx::Bitmap* picture_;
    CStyleTable* style_;
    int tileWidth_ = 0;
    int tileHeight_ = 0;
};
