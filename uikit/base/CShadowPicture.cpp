#include "uikit/base/CShadowPicture.h"

#include "uikit/base/CPngRowReader.h"

#include <algorithm>
#include <cstring>

CShadowPicture::CShadowPicture(CPngRowReader& rows)
{
    if (!rows.IsValid())
        return;
    const int width = rows.Width();
    const int height = rows.Height();
    const int depthX = std::min(kBandDepth, width);
    const int depthY = std::min(kBandDepth, height);
    const gfx::PixelFormat format = rows.HasAlpha() ? gfx::PixelFormat::Argb32 : gfx::PixelFormat::Rgb24;
    const struct {
        int left, top, width, height;
    } cuts[4] = {{0, 0, width, depthY}, {0, height - depthY, width, depthY}, {0, 0, depthX, height},
                 {width - depthX, 0, depthX, height}};
    for (int i = 0; i < 4; ++i)
        bands_[i] = {gfx::Bitmap::Unfilled(cuts[i].width, cuts[i].height, format), cuts[i].left, cuts[i].top};
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = rows.NextRow();
        if (!row) {
            for (Band& band : bands_)
                band = Band{};
            return;
        }
        for (Band& band : bands_)
            CopyRow(band, y, row);
    }
    width_ = width;
    height_ = height;
    // Bands are only ever drawn from: their surfaces are made once, here,
    // before the picture is shared.
    for (const Band& band : bands_)
        band.pixels.SourceSurface();
}

// The band's part of the picture's row y, when the band holds that row.
void CShadowPicture::CopyRow(Band& band, int y, const std::uint32_t* row)
{
    const int bandY = y - band.top;
    if (bandY < 0 || bandY >= band.pixels.Height())
        return;
    std::memcpy(band.pixels.Row(bandY), row + band.left, std::size_t(band.pixels.Width()) * sizeof(std::uint32_t));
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
