#pragma once
// What a drop shadow is drawn from: the shadow picture's four edge bands,
// each as deep as the deepest corner a frame takes. A frame only ever draws
// pieces of the picture that lie within one band, so the picture's middle
// (most of its pixels, all transparent) is never kept: the bands are cut
// from the rows as they are read.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Graphics.h"

class CPngRowReader;

class CShadowPicture {
public:
    static constexpr int kBandDepth = 20;

    // Reads the picture to its last row; no picture when a row is damaged.
    explicit CShadowPicture(CPngRowReader& rows);

    bool IsValid() const { return width_ > 0 && height_ > 0; }
    // The whole picture's size.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Draws the picture's `source` rectangle (in whole-picture pixels, inside
    // one band) into `dest`, as drawing it from the whole picture would.
    void Draw(gfx::Graphics& g, const gfx::RectF& dest, const gfx::RectF& source) const;

private:
    struct Band {
        gfx::Bitmap pixels;
        int left = 0;
        int top = 0;
    };
    static void CopyRow(Band& band, int y, const std::uint32_t* row);
    const Band* BandHolding(const gfx::RectF& source) const;

    int width_ = 0;
    int height_ = 0;
    Band bands_[4];
};
