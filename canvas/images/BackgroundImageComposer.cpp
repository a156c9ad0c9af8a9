/*
 * Turns the style record's background settings into a tile size, a first tile position and repeat
 * flags, and has the pixels copied from them. Compose drives the steps in a fixed order: SizeTile
 * must run before PositionOffset, since positions depend on the final tile size, and before
 * DrawTiles, which needs 32-bit pixels. ClipToRadius then works on the finished box and uses none
 * of the tile state.
 */
#include "canvas/images/BackgroundImageComposer.h"

#include "canvas/images/ImageSizeLimits.h"
#include "model/CStyleTable.h"
#include "model/helpers/ShapeHelpers.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/TextureBrush.h"

namespace {

// "auto" and the other keywords leave the picture's own size on that axis.
bool IsSizeGiven(const CUnitValue& length)
{
    return length.unit == UnitCode::Px || length.unit == UnitCode::Number || length.unit == UnitCode::Percent;
}

// A percentage is taken of the box, so 50 percent of a 300 pixel box gives 150; the other accepted
// units use the whole-number part of the length.
int SizeOnAxis(const CUnitValue& length, int box)
{
    if (length.unit == UnitCode::Percent)
        return SaturateToInt(double(box) * length.value / 100);
    return length.intPart;
}

}

BackgroundImageComposer::BackgroundImageComposer(const gfx::Bitmap* picture, CStyleTable* style, int boxWidth,
                                                 int boxHeight)
    : boxWidth_(boxWidth), boxHeight_(boxHeight), picture_(picture), style_(style)
{
    // Without both inputs the tile size stays 0, and Compose returns null before it reads either
    // pointer.
    if (style_ && picture_) {
        tileWidth_ = picture_->Width();
        tileHeight_ = picture_->Height();
    }
}

void BackgroundImageComposer::SizeTile()
{
    const bool givenX = IsSizeGiven(style_->backgroundSizeX);
    const bool givenY = IsSizeGiven(style_->backgroundSizeY);
    if (givenX)
        tileWidth_ = SizeOnAxis(style_->backgroundSizeX, boxWidth_);
    if (givenY)
        tileHeight_ = SizeOnAxis(style_->backgroundSizeY, boxHeight_);
    if (tileWidth_ <= 0 || tileHeight_ <= 0)
        return;
    if (givenX || givenY) {
        auto tile = std::make_unique<gfx::Bitmap>(tileWidth_, tileHeight_, gfx::PixelFormat::Argb32);
        if (!tile->IsValid()) {
            // A zero size makes Compose skip the drawing, so a tile that could not be allocated
            // leaves the background transparent.
            tileWidth_ = tileHeight_ = 0;
            return;
        }
        gfx::Graphics graphics(*tile);
        graphics.DrawImage(*picture_, gfx::RectF{0, 0, float(tileWidth_), float(tileHeight_)});
        // The old picture must be drawn before this assignment: on a repeated call picture_ points
        // at the bitmap that scaledTile_ is about to release. The borrowed picture itself is never
        // changed.
        scaledTile_ = std::move(tile);
        picture_ = scaledTile_.get();
    } else if (picture_->Format() != gfx::PixelFormat::Argb32) {
        // Tiles are copied word for word, so an RGB picture gets its alpha first.
        scaledTile_ = std::make_unique<gfx::Bitmap>(picture_->ConvertTo(gfx::PixelFormat::Argb32));
        picture_ = scaledTile_.get();
    }
}

// Keywords and percentages share out the free space, the box minus the tile. With a box of 300 and
// a tile of 100, the far keyword gives 200, the centre 100 and 25 percent gives 50. A tile of 400
// makes the free space negative, so centring starts it at -50 and cuts both sides equally. A plain
// length is used as it is.
int BackgroundImageComposer::PositionOffset(const CBackgroundPosition& position, int box, int tile, int farKeyword) const
{
    const long long free = (long long)box - tile;
    if (position.keyword == farKeyword)
        return SaturateToInt(double(free));
    if (position.keyword == PositionKey::Center)
        return SaturateToInt(double(free / 2));
    if (position.length.IsUnset())
        return 0;
    if (position.length.unit == UnitCode::Percent)
        return SaturateToInt(double(free) * position.length.value / 100);
    return position.length.intPart;
}

std::unique_ptr<gfx::Bitmap> BackgroundImageComposer::Compose()
{
    if (!picture_ || !style_ || !picture_->IsValid())
        return nullptr;
    SizeTile();
    auto result = std::make_unique<gfx::Bitmap>(boxWidth_, boxHeight_, gfx::PixelFormat::Argb32);
    if (!result->IsValid())
        return nullptr;

    // A tile with no area would repeat forever: nothing is drawn.
    if (tileWidth_ > 0 && tileHeight_ > 0) {
        const int repeat = style_->backgroundRepeat;
        const bool repeatX = repeat == BackgroundRepeat::Unset || repeat == BackgroundRepeat::Repeat ||
                             repeat == BackgroundRepeat::RepeatX;
        const bool repeatY = repeat == BackgroundRepeat::Unset || repeat == BackgroundRepeat::Repeat ||
                             repeat == BackgroundRepeat::RepeatY;
        const int x0 = PositionOffset(style_->backgroundPositionX, boxWidth_, tileWidth_, PositionKey::Right);
        const int y0 = PositionOffset(style_->backgroundPositionY, boxHeight_, tileHeight_, PositionKey::Bottom);
        DrawTiles(*result, x0, y0, repeatX, repeatY);
    }

    // Null means either that there are no rounded corners or that the clipped copy could not be
    // allocated; in both cases the square bitmap is returned.
    if (auto clipped = ClipToRadius(*result))
        return clipped;
    return result;
}

std::unique_ptr<gfx::Bitmap> BackgroundImageComposer::ClipToRadius(const gfx::Bitmap& image) const
{
    if (!HasBorderRadius(style_))
        return nullptr;
    auto clipped = std::make_unique<gfx::Bitmap>(boxWidth_, boxHeight_, gfx::PixelFormat::Argb32);
    if (!clipped->IsValid())
        return nullptr;
    // The brush and the path both start at (0, 0), so each pixel of a box-sized image lands where
    // it was, and those outside the path stay transparent.
    gfx::TextureBrush brush(image, gfx::WrapMode::Tile);
    gfx::GraphicsPath path(gfx::FillMode::Alternate);
    const float width = float(boxWidth_);
    const float height = float(boxHeight_);
    AddRoundRectPath(style_, path, 0, 0, width, height, width, height, 1.0f);
    gfx::Graphics graphics(*clipped);
    graphics.FillPath(brush, path);
    return clipped;
}
