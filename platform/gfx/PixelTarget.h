#pragma once
// Compositing straight into the pixels of an image surface, for the small
// masks and pictures the canvas draws frame after frame: Cairo's setup of
// each drawing call costs more than their few hundred pixels. What it
// paints is what Cairo paints for the same call on a context without a
// clip; positions are the area's pixels.
#include "platform/gfx/Color.h"
#include "platform/gfx/DC.h"

#include <cairo.h>
#include <pixman.h>

namespace gfx {

class PixelTarget {
public:
    // Over the area's pixels; not valid when they are not in an image
    // surface of a format it paints on.
    explicit PixelTarget(const DC::ImageArea& area);
    ~PixelTarget();
    PixelTarget(const PixelTarget&) = delete;
    PixelTarget& operator=(const PixelTarget&) = delete;

    bool IsValid() const { return pixels_ != nullptr; }
    // The colour through an 8-bit coverage mask whose top-left pixel lands
    // at (x, y), as cairo_mask_surface paints it.
    void PaintThrough(Color color, pixman_image_t* mask, int x, int y);
    // A premultiplied image surface with its top-left pixel at (x, y), over
    // what is there, as cairo_paint paints it unscaled. The surface keeps
    // what the blend makes of it for the next one, so like its other
    // cached state it is blended from one thread at a time.
    void Blend(cairo_surface_t* image, int x, int y);

private:
    pixman_image_t* Solid(Color color);
    // Before writing: Cairo's pending drawing lands first.
    void BeginWrite();
    // After writing the pixels (x, y, width, height) of the area.
    void EndWrite(int x, int y, int width, int height);

    cairo_surface_t* image_ = nullptr;
    pixman_image_t* pixels_ = nullptr;
    int areaX_ = 0;
    int areaY_ = 0;
    // The last colour painted, kept as its source.
    pixman_image_t* solid_ = nullptr;
    Color solidColor_;
};

}
