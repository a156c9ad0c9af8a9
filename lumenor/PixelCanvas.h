#pragma once
// Premultiplied BGRA pixels and the anti-aliased drawing on them: paths
// filled or stroked through one area-coverage rasteriser, images through
// bilinear spans with clamped edges. Whole device pixels (rectangles on the
// grid, images at their size) skip the rasteriser and give the same pixels.
#include "lumenor/CoverageMask.h"
#include "lumenor/D2DTypes.h"

#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace lumenor {

struct StrokeParams {
    float width = 1;
    d2d::LineJoin join = d2d::LineJoin::Miter;
    float miterLimit = 10;
    d2d::CapStyle cap = d2d::CapStyle::Flat;
    // Absolute dash and gap lengths; empty for a solid line.
    std::vector<double> dashes;
    double dashStart = 0;
};

// Borrowed premultiplied BGRA rows; opaque when every alpha is 255.
struct ImageView {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool opaque = false;
};

// Device pixels [left, right) x [top, bottom).
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    PixelBox Intersect(const PixelBox& other) const;
};

class PixelCanvas {
public:
    // A new size starts transparent; the same size keeps the pixels.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_ * 4; }
    const std::uint8_t* Data() const { return pixels_.data(); }

    // Straight colour over the area; the transform does not apply.
    void Clear(const d2d::ColorF& color);
    // The area every drawing call stays inside; null for the whole canvas.
    void SetArea(const PixelBox* area);
    // One call's own clip, the device bounds of a box, within the area;
    // null to drop it.
    void SetClip(const d2d::RectF* deviceRect);
    void FillPath(agg::path_storage& path, const agg::trans_affine& transform, bool evenOdd, const d2d::ColorF& color);
    void StrokePath(agg::path_storage& path, const agg::trans_affine& transform, const StrokeParams& stroke,
                    const d2d::ColorF& color);
    // The coverage FillPath and StrokePath would paint, not clipped, in
    // device pixels from (0, 0); none for a shape too large to keep.
    static std::optional<CoverageMask> FillCoverage(agg::path_storage& path, const agg::trans_affine& transform,
                                                    bool evenOdd);
    static std::optional<CoverageMask> StrokeCoverage(agg::path_storage& path, const agg::trans_affine& transform,
                                                      const StrokeParams& stroke);
    // The mask's pixels from (x, y) in the colour, as the fill or stroke it
    // was rendered from paints them there.
    void BlendCoverage(const CoverageMask& mask, int x, int y, const d2d::ColorF& color);
    // The device pixels [left, right) x [top, bottom), as a fill covering
    // them exactly would paint them.
    void FillPixels(int left, int top, int right, int bottom, const d2d::ColorF& color);
    // The image's width x height pixels from (sourceX, sourceY), all inside
    // it, onto the device pixels from (x, y), as an unscaled DrawImage would.
    void BlitImage(const ImageView& image, int sourceX, int sourceY, int x, int y, int width, int height,
                   float opacity);
    // Draws the source rectangle of the image into dest (user space).
    void DrawImage(const ImageView& image, const d2d::RectF& source, const d2d::RectF& dest,
                   const agg::trans_affine& transform, float opacity, bool bilinear);

private:
    template <class Source>
    void Rasterize(Source& source, bool evenOdd, const d2d::ColorF& color);
    template <class Source>
    static std::optional<CoverageMask> Coverage(Source& source, bool evenOdd);
    // The pixels a drawing call may change: the canvas cut to the area and
    // the call's clip; empty when none.
    PixelBox Drawable() const;
    // [left, right) x [top, bottom) cut to the drawable pixels; false when
    // nothing is left.
    bool ClipToPixels(int& left, int& top, int& right, int& bottom) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    bool hasArea_ = false;
    PixelBox area_;
    bool clipped_ = false;
    PixelBox clip_;
};

}
