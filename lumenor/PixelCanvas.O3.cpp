/*
 * Paints on premultiplied BGRA pixels held in memory, with each drawing call limited to what
 * Drawable leaves of the canvas after the area and the clip. Paths run through a chain of
 * transform, flattening and stroking stages, and are then either rasterised onto the pixels or
 * turned into a coverage mask that BlendCoverage can paint repeatedly. Rectangles and images on
 * whole pixels take shorter routes, while other images are sampled span by span.
 */
#include "lumenor/PixelCanvas.h"

#include "lumenor/RowBlend.h"

#include <agg_conv_curve.h>
#include <agg_conv_dash.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_image_accessors.h>
#include <agg_pixfmt_rgba.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_rendering_buffer.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>
#include <agg_span_converter.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumenor {
namespace {

using PixFmt = agg::pixfmt_bgra32_pre;
using RendererBase = agg::renderer_base<PixFmt>;

// Masks are kept for the small shapes drawn over and over (box outlines,
// glyphs); a larger shape is filled or stroked directly.
constexpr long kLargestKeptMask = 512L * 512L;

agg::int8u ToByte(float v)
{
    return agg::int8u(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Clearing, filling and mask blending all take their colour from here, so the same rounding
// applies whichever route a shape takes.
agg::rgba8 Premultiplied(const d2d::ColorF& c)
{
    agg::rgba8 straight(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    return straight.premultiply();
}

// With the default join, a corner past the miter limit falls back to a plain bevel instead of a
// miter cut off at the limit.
agg::line_join_e ToJoin(d2d::LineJoin join)
{
    switch (join) {
    case d2d::LineJoin::Bevel:
        return agg::bevel_join;
    case d2d::LineJoin::Round:
        return agg::round_join;
    default:
        return agg::miter_join_revert;
    }
}

agg::line_cap_e ToCap(d2d::CapStyle cap)
{
    switch (cap) {
    case d2d::CapStyle::Square:
        return agg::square_cap;
    case d2d::CapStyle::Round:
        return agg::round_cap;
    default:
        return agg::butt_cap;
    }
}

// Scales every channel of premultiplied spans by the opacity.
class OpacitySpan {
public:
    explicit OpacitySpan(float opacity)
        : scale_(unsigned(std::lround(std::clamp(opacity, 0.0f, 1.0f) * kFullOpacityScale)))
    {
    }
    // agg::span_converter calls this before rendering; the scale is fixed at construction, so
    // there is nothing to set up.
    void prepare() {}
    // Out of kFullOpacityScale.
    unsigned Scale() const { return scale_; }
    // Alpha is scaled along with the colours, which keeps the pixels validly premultiplied. The
    // shift rounds down: a scale of 128 takes 201 to 100.
    void generate(agg::rgba8* span, int, int, unsigned length) const
    {
        if (scale_ >= kFullOpacityScale)
            return;
        for (unsigned i = 0; i < length; ++i) {
            span[i].r = agg::int8u((span[i].r * scale_) >> 8);
            span[i].g = agg::int8u((span[i].g * scale_) >> 8);
            span[i].b = agg::int8u((span[i].b * scale_) >> 8);
            span[i].a = agg::int8u((span[i].a * scale_) >> 8);
        }
    }

private:
    unsigned scale_;
};

// The renderer's clip box takes inclusive edges and swaps reversed ones,
// so an empty box must never reach it.
void ClipRenderer(RendererBase& renderer, const PixelBox& box)
{
    // The box is half-open, hence the minus one: columns [0, 10) become 0 to 9. An empty [5, 5)
    // would become 5 to 4 and, once swapped, open two columns.
    renderer.clip_box(box.left, box.top, box.right - 1, box.bottom - 1);
}

}

// Boxes that do not meet give crossed edges, not zeros: [0, 4) and [6, 9) give left 6 and right 4,
// which IsEmpty reads as empty.
PixelBox PixelBox::Intersect(const PixelBox& other) const
{
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
}

void PixelCanvas::Resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    // Rows are packed at the new width, so old contents could not stay in place; everything is
    // zeroed. Pointers taken from Data() earlier may no longer be valid.
    pixels_.assign(std::size_t(width_) * height_ * 4, 0);
}

// One row is filled and copied to the others: a copy runs at memory speed.
void PixelCanvas::Clear(const d2d::ColorF& color)
{
    const PixelBox box = Drawable();
    if (box.IsEmpty())
        return;
    agg::rgba8 c = Premultiplied(color);
    // The bytes overwrite the pixels without blending, so clearing with a transparent colour
    // erases what was there.
    const std::uint8_t bgra[4] = {c.b, c.g, c.r, c.a};
    const std::size_t rowBytes = std::size_t(box.right - box.left) * 4;
    std::uint8_t* first = pixels_.data() + std::ptrdiff_t(box.top) * Stride() + std::ptrdiff_t(box.left) * 4;
    for (std::size_t i = 0; i < rowBytes; i += 4)
        std::copy(bgra, bgra + 4, first + i);
    // Starts at the second row because the first is the source. Rows lie a full stride apart, so
    // the copies cannot overlap.
    for (int row = box.top + 1; row < box.bottom; ++row)
        std::memcpy(first + std::ptrdiff_t(row - box.top) * Stride(), first, rowBytes);
}

// The box is copied, so the caller's need not outlive the call. It is cut to the canvas at each
// draw, not here, and so stays usable after a Resize.
void PixelCanvas::SetArea(const PixelBox* area)
{
    hasArea_ = area != nullptr;
    if (area)
        area_ = *area;
}

void PixelCanvas::SetClip(const d2d::RectF* deviceRect)
{
    clipped_ = deviceRect != nullptr;
    if (!deviceRect)
        return;
    // Rounds outwards so that pixels the box only touches stay drawable: 2.3 to 7.1 becomes [2,
    // 8).
    clip_ = {int(std::floor(deviceRect->left)), int(std::floor(deviceRect->top)), int(std::ceil(deviceRect->right)),
             int(std::ceil(deviceRect->bottom))};
}

PixelBox PixelCanvas::Drawable() const
{
    PixelBox box{0, 0, width_, height_};
    if (hasArea_)
        box = box.Intersect(area_);
    if (clipped_)
        box = box.Intersect(clip_);
    return box;
}

void PixelCanvas::FillPixels(int left, int top, int right, int bottom, const d2d::ColorF& color)
{
    // The clipping must happen here, as this renderer has no clip box set and would only stop at
    // the canvas edges.
    if (!ClipToPixels(left, top, right, bottom))
        return;
    agg::rendering_buffer buffer(pixels_.data(), unsigned(width_), unsigned(height_), Stride());
    PixFmt format(buffer);
    RendererBase renderer(format);
    // Full coverage: the blend the rasteriser's spans make inside a shape.
    renderer.blend_bar(left, top, right - 1, bottom - 1, Premultiplied(color), agg::cover_full);
}

// The edges are rewritten even when the result is false, so callers needing the unclipped origin
// must keep it separately.
bool PixelCanvas::ClipToPixels(int& left, int& top, int& right, int& bottom) const
{
    const PixelBox box = PixelBox{left, top, right, bottom}.Intersect(Drawable());
    left = box.left;
    top = box.top;
    right = box.right;
    bottom = box.bottom;
    return !box.IsEmpty();
}

// Opaque rows at full opacity are copied; any other row is blended as the
// image spans of DrawImage would blend it.
void PixelCanvas::BlitImage(const ImageView& image, int sourceX, int sourceY, int x, int y, int width, int height,
                            float opacity)
{
    int left = x, top = y, right = x + width, bottom = y + height;
    if (!image.data || width <= 0 || height <= 0 || !ClipToPixels(left, top, right, bottom))
        return;
    const int count = right - left;
    // Taking the scale from OpacitySpan gives a blit the same opacity rounding as DrawImage.
    const unsigned scale = OpacitySpan(opacity).Scale();
    for (int row = top; row < bottom; ++row) {
        // The source offset is counted from the unclipped x and y, so pixels cut off on the left
        // or top are skipped in the image too: with x = -3 and left = 0, reading starts at sourceX
        // + 3.
        const std::uint8_t* from =
            image.data + std::ptrdiff_t(sourceY + row - y) * image.stride + std::ptrdiff_t(sourceX + left - x) * 4;
        std::uint8_t* to = pixels_.data() + std::ptrdiff_t(row) * Stride() + std::ptrdiff_t(left) * 4;
        if (image.opaque && scale == kFullOpacityScale)
            std::memcpy(to, from, std::size_t(count) * 4);
        else
            BlendPixels(to, from, count, scale);
    }
}

template <class Source>
void PixelCanvas::Rasterize(Source& source, bool evenOdd, const d2d::ColorF& color)
{
    const PixelBox box = Drawable();
    if (box.IsEmpty())
        return;
    // The buffer spans the whole canvas, so device coordinates need no shifting; the clip box
    // alone confines the spans.
    agg::rendering_buffer buffer(pixels_.data(), unsigned(width_), unsigned(height_), Stride());
    PixFmt format(buffer);
    RendererBase renderer(format);
    ClipRenderer(renderer, box);
    agg::rasterizer_scanline_aa<> rasterizer;
    rasterizer.filling_rule(evenOdd ? agg::fill_even_odd : agg::fill_non_zero);
    rasterizer.add_path(source);
    agg::scanline_u8 scanline;
    agg::render_scanlines_aa_solid(rasterizer, scanline, renderer, Premultiplied(color));
}

namespace {

// The device outline of a filled path, handed to use.
template <class Use>
void WithFilledOutline(agg::path_storage& path, const agg::trans_affine& transform, Use use)
{
    // The stages below point at one another and at this matrix, and yield vertices only as they
    // are read. They must therefore stay alive while use runs, which is why the outline is passed
    // to a callback and not returned.
    agg::trans_affine matrix = transform;
    agg::conv_transform<agg::path_storage> placed(path, matrix);
    agg::conv_curve<agg::conv_transform<agg::path_storage>> flat(placed);
    // Curves are flattened after the transform, already at device size, so a scale of 1 suits any
    // zoom.
    flat.approximation_scale(1.0);
    use(flat);
}

// The device outline of a stroked path, handed to use.
template <class Use>
void WithStrokedOutline(agg::path_storage& path, const agg::trans_affine& transform, const StrokeParams& stroke,
                        Use use)
{
    // The stroke is built in user space and transformed afterwards, so an uneven scale or skew
    // also distorts the line's width. Flattening happens before that enlargement and needs the
    // scale to stay smooth; the lower bound keeps it positive for a collapsed transform.
    const double scale = std::max(transform.scale(), 1e-6);
    agg::conv_curve<agg::path_storage> curves(path);
    curves.approximation_scale(scale);
    // Generic because solid and dashed outlines have different types but need the same settings.
    auto configure = [&](auto& outline) {
        outline.width(stroke.width);
        outline.line_join(ToJoin(stroke.join));
        outline.miter_limit(stroke.miterLimit);
        outline.line_cap(ToCap(stroke.cap));
        outline.approximation_scale(scale);
    };
    if (stroke.dashes.empty()) {
        agg::conv_stroke<agg::conv_curve<agg::path_storage>> outline(curves);
        configure(outline);
        agg::trans_affine matrix = transform;
        agg::conv_transform<decltype(outline)> placed(outline, matrix);
        use(placed);
        return;
    }
    agg::conv_dash<agg::conv_curve<agg::path_storage>> dashed(curves);
    // Lengths are taken in pairs of dash and gap, and an unpaired last one is left out: {4, 2, 1}
    // adds only the dash of 4 with its gap of 2.
    for (std::size_t i = 0; i + 1 < stroke.dashes.size(); i += 2)
        dashed.add_dash(stroke.dashes[i], stroke.dashes[i + 1]);
    // AGG finds the starting point by walking the lengths already added, so this has to follow the
    // loop.
    dashed.dash_start(stroke.dashStart);
    agg::conv_stroke<decltype(dashed)> outline(dashed);
    configure(outline);
    agg::trans_affine matrix = transform;
    agg::conv_transform<decltype(outline)> placed(outline, matrix);
    use(placed);
}

}

void PixelCanvas::FillPath(agg::path_storage& path, const agg::trans_affine& transform, bool evenOdd,
                           const d2d::ColorF& color)
{
    WithFilledOutline(path, transform, [&](auto& outline) { Rasterize(outline, evenOdd, color); });
}

void PixelCanvas::StrokePath(agg::path_storage& path, const agg::trans_affine& transform, const StrokeParams& stroke,
                             const d2d::ColorF& color)
{
    // Stroke outlines can overlap themselves at joins and crossings; the non-zero rule keeps those
    // overlaps painted, where even-odd would cut holes.
    WithStrokedOutline(path, transform, stroke, [&](auto& outline) { Rasterize(outline, false, color); });
}

std::optional<CoverageMask> PixelCanvas::FillCoverage(agg::path_storage& path, const agg::trans_affine& transform,
                                                      bool evenOdd)
{
    // Two results must be told apart: no value means the shape is too large to keep, while an
    // empty mask means there is nothing to paint.
    std::optional<CoverageMask> mask;
    WithFilledOutline(path, transform, [&](auto& outline) { mask = Coverage(outline, evenOdd); });
    return mask;
}

std::optional<CoverageMask> PixelCanvas::StrokeCoverage(agg::path_storage& path, const agg::trans_affine& transform,
                                                        const StrokeParams& stroke)
{
    std::optional<CoverageMask> mask;
    WithStrokedOutline(path, transform, stroke, [&](auto& outline) { mask = Coverage(outline, false); });
    return mask;
}

// The rasteriser's spans written into a mask instead of blended: the covers
// Rasterize hands the renderer.
template <class Source>
std::optional<CoverageMask> PixelCanvas::Coverage(Source& source, bool evenOdd)
{
    agg::rasterizer_scanline_aa<> rasterizer;
    rasterizer.filling_rule(evenOdd ? agg::fill_even_odd : agg::fill_non_zero);
    rasterizer.add_path(source);
    CoverageMask mask;
    // False when the path left no cells, as for an empty path; the mask returned is then empty but
    // present.
    if (!rasterizer.rewind_scanlines())
        return mask;
    // Both extremes are inclusive, hence the added one: columns 3 to 7 are 5 wide.
    const long width = long(rasterizer.max_x()) - rasterizer.min_x() + 1;
    const long height = long(rasterizer.max_y()) - rasterizer.min_y() + 1;
    // The limit is on area, not on either side: 1024 x 256 is exactly at it and is kept.
    if (width * height > kLargestKeptMask)
        return std::nullopt;
    mask.left = rasterizer.min_x();
    mask.top = rasterizer.min_y();
    mask.width = int(width);
    mask.height = int(height);
    // Spans reach only the pixels the shape touches, so the gaps between them rely on this zero
    // fill.
    mask.covers.assign(std::size_t(width * height), 0);
    agg::scanline_u8 scanline;
    // Sizes the scanline's cover storage for this range, so it must precede the first sweep.
    scanline.reset(rasterizer.min_x(), rasterizer.max_x());
    while (rasterizer.sweep_scanline(scanline)) {
        std::uint8_t* row = mask.covers.data() + std::ptrdiff_t(scanline.y() - mask.top) * mask.width;
        unsigned spans = scanline.num_spans();
        // This scanline type stores one cover for each pixel of a span, so a span's len is also
        // its byte count.
        for (auto span = scanline.begin(); spans > 0; --spans, ++span)
            std::memcpy(row + (span->x - mask.left), span->covers, std::size_t(span->len));
    }
    return mask;
}

namespace {

// Must equal the size of the 64-bit word into which BlendCoverRow reads its covers.
constexpr int kCoversPerStep = 8;

// A row of covers in the colour, eight at a time: masks are mostly long
// runs of empty or full covers, and an empty eight leaves its pixels while
// a full eight of an opaque colour is the colour, as the blend would make
// them. Any other eight is blended whole.
void BlendCoverRow(std::uint8_t* bgra, const std::uint8_t* covers, int count, PremultipliedBgra colour, bool opaque)
{
    constexpr std::uint64_t kAllFull = ~std::uint64_t(0);
    std::uint32_t pixel;
    // Copying the bytes keeps the BGRA order in memory whatever the machine's byte order.
    std::memcpy(&pixel, &colour, sizeof pixel);
    int i = 0;
    for (; i + kCoversPerStep <= count; i += kCoversPerStep) {
        std::uint64_t eight;
        // A clipped row can start at any cover, so the word may be unaligned; memcpy allows that
        // where a cast pointer would not.
        std::memcpy(&eight, covers + i, sizeof eight);
        if (eight == 0)
            continue;
        std::uint8_t* to = bgra + std::ptrdiff_t(i) * 4;
        // Full cover alone is not enough: a translucent colour must still be mixed with the pixels
        // beneath.
        if (opaque && eight == kAllFull) {
            for (int k = 0; k < kCoversPerStep; ++k)
                std::memcpy(to + k * 4, &pixel, sizeof pixel);
            continue;
        }
        BlendCovers(to, covers + i, kCoversPerStep, colour);
    }
    // The remainder, fewer than eight: 21 covers make two steps and leave five.
    BlendCovers(bgra + std::ptrdiff_t(i) * 4, covers + i, count - i, colour);
}

}

// The covers as the rasteriser's spans blend them; a transparent colour
// changes nothing.
void PixelCanvas::BlendCoverage(const CoverageMask& mask, int x, int y, const d2d::ColorF& color)
{
    // The mask's own offset may be negative, for a shape reaching left of or above its origin.
    // Only whole-pixel moves are possible, as the anti-aliasing is fixed in the covers.
    const int maskLeft = x + mask.left;
    const int maskTop = y + mask.top;
    int left = maskLeft, top = maskTop, right = maskLeft + mask.width, bottom = maskTop + mask.height;
    const agg::rgba8 premultiplied = Premultiplied(color);
    if (mask.IsEmpty() || premultiplied.a == 0 || !ClipToPixels(left, top, right, bottom))
        return;
    const PremultipliedBgra colour{premultiplied.b, premultiplied.g, premultiplied.r, premultiplied.a};
    const bool opaque = premultiplied.a == 255;
    const int count = right - left;
    for (int row = top; row < bottom; ++row) {
        // Skips the covers that were clipped away: with maskLeft at -4 and left at 0, each row
        // starts at its fifth cover.
        const std::uint8_t* covers = mask.covers.data() + std::ptrdiff_t(row - maskTop) * mask.width + (left - maskLeft);
        std::uint8_t* to = pixels_.data() + std::ptrdiff_t(row) * Stride() + std::ptrdiff_t(left) * 4;
        BlendCoverRow(to, covers, count, colour, opaque);
    }
}

void PixelCanvas::DrawImage(const ImageView& image, const d2d::RectF& source, const d2d::RectF& dest,
                            const agg::trans_affine& transform, float opacity, bool bilinear)
{
    const double sw = source.right - source.left;
    const double sh = source.bottom - source.top;
    const double dw = dest.right - dest.left;
    const double dh = dest.bottom - dest.top;
    const PixelBox box = Drawable();
    // Empty and reversed rectangles are both refused, which also keeps the divisions by sw and sh
    // below away from zero.
    if (!image.data || image.width <= 0 || image.height <= 0 || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 ||
        box.IsEmpty())
        return;

    // Image space to device space, then inverted for the span interpolator.
    agg::trans_affine imageToDevice;
    // Each step is applied after those before it, so the order matters. With source.left 10, a
    // width of 20 drawn 40 wide and dest.left 5, image column 20 goes to 10, then 20, then 25,
    // before the transform.
    imageToDevice *= agg::trans_affine_translation(-source.left, -source.top);
    imageToDevice *= agg::trans_affine_scaling(dw / sw, dh / sh);
    imageToDevice *= agg::trans_affine_translation(dest.left, dest.top);
    imageToDevice *= transform;
    agg::trans_affine deviceToImage = imageToDevice;
    deviceToImage.invert();

    // AGG's buffer type wants a writable pointer; the image is only read through it.
    agg::rendering_buffer sourceRows(const_cast<std::uint8_t*>(image.data), unsigned(image.width),
                                     unsigned(image.height), image.stride);
    PixFmt sourceFormat(sourceRows);
    // Reads past the image repeat its nearest edge pixel. The limit is the whole image, not the
    // source rectangle, so bilinear sampling at the rim of a part can take in its neighbours.
    agg::image_accessor_clone<PixFmt> accessor(sourceFormat);
    agg::span_interpolator_linear<> interpolator(deviceToImage);

    // The destination outline goes through the rasteriser like any path, so a rotated image gets
    // anti-aliased edges; the spans only supply its colours.
    agg::path_storage area;
    area.move_to(dest.left, dest.top);
    area.line_to(dest.right, dest.top);
    area.line_to(dest.right, dest.bottom);
    area.line_to(dest.left, dest.bottom);
    area.close_polygon();
    agg::trans_affine matrix = transform;
    agg::conv_transform<agg::path_storage> placed(area, matrix);

    agg::rendering_buffer buffer(pixels_.data(), unsigned(width_), unsigned(height_), Stride());
    PixFmt format(buffer);
    RendererBase renderer(format);
    ClipRenderer(renderer, box);
    agg::rasterizer_scanline_aa<> rasterizer;
    rasterizer.add_path(placed);
    agg::scanline_u8 scanline;
    agg::span_allocator<agg::rgba8> allocator;
    OpacitySpan fade(opacity);
    // The two filters are different types, so the choice is made once here and not for each pixel.
    // Either way the fade acts on the sampled colours before they are blended.
    if (bilinear) {
        using Generator = agg::span_image_filter_rgba_bilinear<decltype(accessor), decltype(interpolator)>;
        Generator generator(accessor, interpolator);
        agg::span_converter<Generator, OpacitySpan> spans(generator, fade);
        agg::render_scanlines_aa(rasterizer, scanline, renderer, allocator, spans);
    } else {
        using Generator = agg::span_image_filter_rgba_nn<decltype(accessor), decltype(interpolator)>;
        Generator generator(accessor, interpolator);
        agg::span_converter<Generator, OpacitySpan> spans(generator, fade);
        agg::render_scanlines_aa(rasterizer, scanline, renderer, allocator, spans);
    }
}

}
