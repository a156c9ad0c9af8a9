/*
 * Turns GDI-style calls into Cairo drawing on a context the DC creates for itself, so a caller's
 * own context keeps its source, path and matrix. Fills, rectangles and most blits run between
 * Begin and End, which save the Cairo state, map logical coordinates through the window origin and
 * then base_, and restore it. BitBlt, StretchBlt and AlphaBlend check their sizes and then share
 * PaintScaled. TransparentBlt works on image memory instead, and so has to flush before it and
 * mark the surface dirty after it.
 */
#include "platform/gfx/DC.h"

#include "platform/gfx/PixelOps.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace gfx {
namespace {

void SetSourceColorRef(cairo_t* cr, ColorRef color)
{
    cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

bool IsImage(cairo_surface_t* surface)
{
    return surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE;
}

}

DC::DC(cairo_surface_t* target)
{
    Attach(target);
}

DC::DC(cairo_t* context)
{
    // cairo_get_target only lends the surface; Attach takes the reference that keeps it alive.
    Attach(cairo_get_target(context));
    cairo_get_matrix(context, &base_);
    if (!cr_)
        return;
    // Drawing stays inside the area the context was clipped to (a window's
    // paint region); a context without a clip gives no list.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(context);
    // Cairo reports an error status when the clip cannot be expressed as rectangles, and then no
    // clip is set here. Success with zero rectangles means everything is clipped out: clipping to
    // the empty path lets nothing through.
    if (clip->status == CAIRO_STATUS_SUCCESS) {
        // The list is in the given context's user space, so the rectangles must pass through
        // base_. Cairo keeps the resulting clip in device space, which is why resetting the matrix
        // afterwards does not move it.
        cairo_set_matrix(cr_, &base_);
        for (int i = 0; i < clip->num_rectangles; ++i) {
            const cairo_rectangle_t& r = clip->rectangles[i];
            cairo_rectangle(cr_, r.x, r.y, r.width, r.height);
        }
        cairo_clip(cr_);
        cairo_identity_matrix(cr_);
    }
    cairo_rectangle_list_destroy(clip);
}

DC::DC(const DC& whole, int x, int y, int width, int height)
{
    if (!whole.surface_ || width <= 0 || height <= 0)
        return;
    cairo_surface_t* area = cairo_surface_create_for_rectangle(whole.surface_, x, y, width, height);
    Attach(area);
    // Attach holds its own reference, so the one from creation is dropped here.
    cairo_surface_destroy(area);
    // Within the whole's own pixels, as drawing through the area reaches.
    const ImageArea& outer = whole.pixels_;
    // Offsets add up through nested areas: an area at x 10 inside one that starts at image x 5
    // starts at image x 15. The size is cut to what remains, so 30 columns from x 90 of a 100 wide
    // surface become 10.
    if (outer.image && x >= 0 && y >= 0 && x < outer.width && y < outer.height)
        pixels_ = {outer.image, outer.x + x, outer.y + y, std::min(width, outer.width - x), std::min(height, outer.height - y)};
    // The area's pixel (0, 0) is the whole's (x, y).
    cairo_matrix_t shift;
    // Multiplying in this order applies the whole's transform first and the shift second. A point
    // the whole puts at pixel (30, 20) lands at (20, 15) in an area taken at (10, 5).
    cairo_matrix_init_translate(&shift, -x, -y);
    cairo_matrix_multiply(&base_, &whole.base_, &shift);
    orgX_ = whole.orgX_;
    orgY_ = whole.orgY_;
}

DC::~DC()
{
    Detach();
}

// Expects nothing to be attached yet, since the old pointers are overwritten without being
// released. A null target leaves the DC invalid, and the drawing methods then return early.
void DC::Attach(cairo_surface_t* target)
{
    if (!target)
        return;
    surface_ = cairo_surface_reference(target);
    cr_ = cairo_create(surface_);
    if (IsImage(surface_))
        pixels_ = {surface_, 0, 0, cairo_image_surface_get_width(surface_), cairo_image_surface_get_height(surface_)};
}

void DC::Detach()
{
    // The context goes first and the flush follows, so pending drawing reaches the surface before
    // this reference is given up. The pointers are cleared below, which makes a second Detach
    // harmless; the origin, pen, brush and base_ are kept.
    if (cr_)
        cairo_destroy(cr_);
    if (surface_) {
        cairo_surface_flush(surface_);
        cairo_surface_destroy(surface_);
    }
    cr_ = nullptr;
    surface_ = nullptr;
    pixels_ = {};
}

int DC::Width() const
{
    return IsImage(surface_) ? cairo_image_surface_get_width(surface_) : 0;
}

int DC::Height() const
{
    return IsImage(surface_) ? cairo_image_surface_get_height(surface_) : 0;
}

void DC::SetWindowOrg(int x, int y)
{
    orgX_ = x;
    orgY_ = y;
}

GdiPen DC::SelectPen(const GdiPen& pen)
{
    return std::exchange(pen_, pen);
}

GdiBrush DC::SelectBrush(const GdiBrush& brush)
{
    return std::exchange(brush_, brush);
}

// Needs a non-null cr_, which callers check first, and one End for each Begin. The translation is
// applied to coordinates before base_: with a window origin of (10, 0), logical x 10 falls on
// device x 0. Antialiasing is off so that edges cover whole pixels, as in GDI.
cairo_t* DC::Begin()
{
    cairo_save(cr_);
    cairo_set_matrix(cr_, &base_);
    cairo_translate(cr_, -orgX_, -orgY_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    return cr_;
}

void DC::End()
{
    cairo_restore(cr_);
}

void DC::FillSolidRect(int x, int y, int width, int height, ColorRef color)
{
    if (!cr_ || width <= 0 || height <= 0)
        return;
    cairo_t* cr = Begin();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetSourceColorRef(cr, color);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    End();
}

void DC::Rectangle(int left, int top, int right, int bottom)
{
    if (!cr_ || right <= left || bottom <= top)
        return;
    cairo_t* cr = Begin();
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // The fill leaves the outermost pixel ring to the pen, so a 10 x 10 rectangle with a pen gets
    // an 8 x 8 interior. A rectangle 2 pixels wide or high has no interior left and only the
    // outline is drawn.
    int inset = pen_.null ? 0 : 1;
    if (!brush_.null && right - left > 2 * inset && bottom - top > 2 * inset) {
        SetSourceColorRef(cr, brush_.color);
        cairo_rectangle(cr, left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset);
        cairo_fill(cr);
    }
    if (!pen_.null) {
        // The pen is centred on the outermost pixel ring of the rectangle.
        int width = std::max(pen_.width, 1);
        // Integer division is intended: widths 1 and 2 give 0, width 3 gives 1. For a 10 x 10
        // rectangle at 0 and width 3, the outer edge is 12 x 12 from -1 and the inner one 6 x 6
        // from 2. The even-odd rule fills only the band between them.
        double outer = (width - 1) / 2;
        SetSourceColorRef(cr, pen_.color);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_rectangle(cr, left - outer, top - outer, right - left + 2 * outer, bottom - top + 2 * outer);
        cairo_rectangle(cr, left - outer + width, top - outer + width, right - left + 2 * outer - 2 * width,
            bottom - top + 2 * outer - 2 * width);
        cairo_fill(cr);
    }
    End();
}

// Without this cut, the SOURCE operator would overwrite the destination with transparent pixels
// where the source has none. With sx -3, width 10 and a source 5 wide at origin 0, 3 columns are
// cut: x moves right by 3, sx becomes 0 and the width becomes min(7, 5) = 5. A source that reports
// size 0 is taken as unbounded and not cut. Returns false when nothing is left to copy.
bool DC::ClipToSource(const DC& source, int& x, int& y, int& w, int& h, int& sx, int& sy) const
{
    int deviceX = sx - source.orgX_;
    int deviceY = sy - source.orgY_;
    int srcW = source.Width();
    int srcH = source.Height();
    if (srcW > 0 && srcH > 0) {
        int cutLeft = std::max(0, -deviceX);
        int cutTop = std::max(0, -deviceY);
        x += cutLeft;
        y += cutTop;
        sx += cutLeft;
        sy += cutTop;
        deviceX += cutLeft;
        deviceY += cutTop;
        w = std::min(w - cutLeft, srcW - deviceX);
        h = std::min(h - cutTop, srcH - deviceY);
    }
    return w > 0 && h > 0;
}

void DC::BitBlt(int x, int y, int width, int height, const DC& source, int sx, int sy)
{
    if (!cr_ || !source.surface_ || !ClipToSource(source, x, y, width, height, sx, sy))
        return;
    PaintScaled(x, y, width, height, source, sx, sy, width, height, CAIRO_OPERATOR_SOURCE, CAIRO_FILTER_NEAREST, 1.0);
}

void DC::StretchBlt(int x, int y, int width, int height, const DC& source, int sx, int sy, int sw, int sh)
{
    if (!cr_ || !source.surface_ || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return;
    PaintScaled(x, y, width, height, source, sx, sy, sw, sh, CAIRO_OPERATOR_SOURCE, CAIRO_FILTER_NEAREST, 1.0);
}

void DC::AlphaBlend(int x, int y, int width, int height, const DC& source, int sx, int sy, int sw, int sh,
    uint8_t constantAlpha)
{
    if (!cr_ || !source.surface_ || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return;
    // At equal sizes pixels map one to one, so no interpolation is needed; bilinear is used only
    // when the size changes.
    cairo_filter_t filter = (width == sw && height == sh) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR;
    PaintScaled(x, y, width, height, source, sx, sy, sw, sh, CAIRO_OPERATOR_OVER, filter, constantAlpha / 255.0);
}

void DC::PaintScaled(int x, int y, int width, int height, const DC& source, int sx, int sy, int sw, int sh,
    cairo_operator_t op, cairo_filter_t filter, double alpha)
{
    cairo_surface_flush(source.surface_);
    cairo_t* cr = Begin();
    cairo_set_operator(cr, op);
    // cairo_paint covers the whole clip, so this rectangle is what confines the blit to the
    // destination.
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, double(width) / sw, double(height) / sh);
    // Cairo fixes the pattern to the matrix in force at this call, so the translate and scale must
    // come first. The offset puts the source's starting pixel on the destination corner.
    cairo_set_source_surface(cr, source.surface_, -(sx - source.orgX_), -(sy - source.orgY_));
    cairo_pattern_set_filter(cairo_get_source(cr), filter);
    if (alpha >= 1.0)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    End();
}

void DC::TransparentBlt(int x, int y, int width, int height, const DC& source, int sx, int sy, int sw, int sh,
    ColorRef key)
{
    if (!IsImage(surface_) || !IsImage(source.surface_) || width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return;
    // Cairo may hold drawing back, so both surfaces are flushed before their memory is touched.
    cairo_surface_flush(surface_);
    cairo_surface_flush(source.surface_);
    uint32_t keyRgb = Color::FromColorRef(key).argb;
    const int dstW = Width();
    const int dstH = Height();
    const int srcW = source.Width();
    const int srcH = source.Height();
    auto* dstBase = cairo_image_surface_get_data(surface_);
    const auto* srcBase = cairo_image_surface_get_data(source.surface_);
    const int dstStride = cairo_image_surface_get_stride(surface_);
    const int srcStride = cairo_image_surface_get_stride(source.surface_);
    const int dx0 = x - orgX_ + int(base_.x0);
    const int dy0 = y - orgY_ + int(base_.y0);
    const int sx0 = sx - source.orgX_;
    const int sy0 = sy - source.orgY_;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    std::vector<int> columns(static_cast<size_t>(width));
    // Picks the source column for each destination column, rounding down: 2 columns stretched to 4
    // give 0, 0, 1, 1. The product is 64-bit so that large sizes do not overflow.
    for (int i = 0; i < width; ++i)
        columns[size_t(i)] = sx0 + int((int64_t(i) * sw) / width);
    for (int j = 0; j < height; ++j) {
        int dstY = dy0 + j;
        int srcY = sy0 + int((int64_t(j) * sh) / height);
        if (dstY < 0 || dstY >= dstH || srcY < 0 || srcY >= srcH)
            continue;
        const auto* srcRow = reinterpret_cast<const uint32_t*>(srcBase + size_t(srcY) * srcStride);
        auto* dstRow = reinterpret_cast<uint32_t*>(dstBase + size_t(dstY) * dstStride);
        // Keeps the writes inside the destination row: dx0 -3 starts at i = 3, and dx0 95 in a 100
        // wide surface stops before i = 5.
        int first = std::max(0, -dx0);
        int last = std::min(width, dstW - dx0);
        for (int i = first; i < last; ++i) {
            int srcX = columns[size_t(i)];
            // Columns outside the source are not read; they get the key's colour bits with zero
            // alpha.
            row[size_t(i)] = (srcX >= 0 && srcX < srcW) ? srcRow[srcX] : (keyRgb & 0x00FFFFFFu);
        }
        if (last > first)
            pixels::CopyUnlessKey(row.data() + first, dstRow + dx0 + first, size_t(last - first), keyRgb);
    }
    // Tells Cairo that the memory changed behind its back, so that it drops anything cached from
    // the old pixels.
    cairo_surface_mark_dirty(surface_);
}

void DC::Flush()
{
    if (surface_)
        cairo_surface_flush(surface_);
}

}
