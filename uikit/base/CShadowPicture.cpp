#include "uikit/base/CShadowPicture.h"

#include <algorithm>
#include <cstring>

CShadowPicture::CShadowPicture(const gfx::Bitmap& picture)
{
    if (!picture.IsValid())
        return;
    width_ = picture.Width();
    height_ = picture.Height();
    const int depthX = std::min(kBandDepth, width_);
    const int depthY = std::min(kBandDepth, height_);
    bands_[0] = Cut(picture, 0, 0, width_, depthY);
    bands_[1] = Cut(picture, 0, height_ - depthY, width_, depthY);
    bands_[2] = Cut(picture, 0, 0, depthX, height_);
    bands_[3] = Cut(picture, width_ - depthX, 0, depthX, height_);
}

CShadowPicture::Band CShadowPicture::Cut(const gfx::Bitmap& picture, int left, int top, int width, int height)
{
    Band band{gfx::Bitmap::Unfilled(width, height, picture.Format()), left, top};
    for (int y = 0; y < height; ++y)
        std::memcpy(band.pixels.Row(y), picture.Row(top + y) + left, std::size_t(width) * sizeof(std::uint32_t));
    return band;
}

const CShadowPicture::Band* CShadowPicture::BandHolding(const gfx::RectF& source) const
{
    for (const Band& band : bands_) {
        if (source.x >= float(band.left) && source.y >= float(band.top)
            && source.Right() <= float(band.left + band.pixels.Width())
            && source.Bottom() <= float(band.top + band.pixels.Height()))
            return &band;
    }
    return nullptr;
}

void CShadowPicture::Draw(gfx::Graphics& g, const gfx::RectF& dest, const gfx::RectF& source) const
{
    // Each piece is drawn from its own band: Graphics pads at the source
    // rectangle's edges, so no pixel outside it is ever sampled.
    if (const Band* band = BandHolding(source))
        g.DrawImage(band->pixels, dest,
                    {source.x - float(band->left), source.y - float(band->top), source.width, source.height});
}
