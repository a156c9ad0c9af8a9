/*
 * Draws shapes, images and text on a device context or a bitmap through one Cairo context. The
 * world transform is kept apart and loaded lazily: BeginVector loads it with a half-pixel shift
 * for outlines, BeginUnshifted without it for images and text, and contextMatrix_ records which is
 * in force. Work on a bitmap must announce the pixels it will touch through the Prepare methods
 * before painting. On a device context, path masks and direct pixel writes are tried first, and a
 * shortcut that declines leaves the call to the ordinary Cairo route.
 */
#include "platform/gfx/Graphics.h"

#include "platform/gfx/SolidBrush.h"
#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

// GDI+ puts pixel centres on integers, Cairo on half-integers.
constexpr double kPixelShift = 0.5;

// Applies first and then second, so in a chain the last matrix works in device space.
cairo_matrix_t Compose(const cairo_matrix_t& first, const cairo_matrix_t& second)
{
    cairo_matrix_t result;
    cairo_matrix_multiply(&result, &first, &second);
    return result;
}

bool IsTranslationOnly(const cairo_matrix_t& m)
{
    return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0;
}

bool IsWholePixelTranslation(const cairo_matrix_t& m)
{
    return IsTranslationOnly(m) && m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0);
}

// The key of a path's mask: how it is drawn, then the outline as numbers.
constexpr double kFillMask = 0;
constexpr double kStrokeMask = 1;

// A null pen means fill. RenderMask runs this once to measure and once to draw, so both see the
// same outline, width and antialiasing.
void SetShape(cairo_t* cr, const GraphicsPath& path, const Pen* pen, double strokeWidth, cairo_antialias_t antialias)
{
    cairo_set_antialias(cr, antialias);
    if (pen)
        pen->ApplyTo(cr, strokeWidth);
    else
        cairo_set_fill_rule(cr, path.GetFillMode() == FillMode::Alternate ? CAIRO_FILL_RULE_EVEN_ODD
                                                                          : CAIRO_FILL_RULE_WINDING);
    path.AppendTo(cr);
}

// Shapes of more pixels are filled and stroked directly: their cost is in
// the pixels, which a mask does not save, and their masks would crowd out
// the small ones.
constexpr double kLargestMask = 256.0 * 256.0;

// The coverage of the path, whose numbers are device pixels from the
// anchor; no surface for a shape larger than kLargestMask.
ShapeMaskCache::Mask RenderMask(const GraphicsPath& path, const Pen* pen, double strokeWidth, cairo_antialias_t antialias)
{
    // Extents depend on the path and pen but not on the surface size, so one pixel is enough to
    // measure with.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    SetShape(measure, path, pen, strokeWidth, antialias);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (pen)
        cairo_stroke_extents(measure, &x0, &y0, &x1, &y1);
    else
        cairo_fill_extents(measure, &x0, &y0, &x1, &y1);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    // Written as a negation so that NaN extents count as empty too. An empty shape still gets a
    // mask, 2 by 2 pixels, which can be kept and found again.
    if (!(x1 > x0 && y1 > y0))
        x0 = y0 = x1 = y1 = 0;
    ShapeMaskCache::Mask mask;
    if ((x1 - x0) * (y1 - y0) > kLargestMask)
        return mask;
    // Anti-aliasing reaches a pixel past the exact extents.
    mask.left = int(std::floor(x0)) - 1;
    mask.top = int(std::floor(y0)) - 1;
    const int width = int(std::ceil(x1)) + 1 - mask.left;
    const int height = int(std::ceil(y1)) + 1 - mask.top;
    mask.surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(mask.surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask.surface);
        mask.surface = nullptr;
        return mask;
    }
    cairo_t* cr = cairo_create(mask.surface);
    cairo_translate(cr, -mask.left, -mask.top);
    SetShape(cr, path, pen, strokeWidth, antialias);
    // Only coverage is recorded; the colour comes at painting time, so one mask can serve pens or
    // brushes of different colours.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    if (pen)
        cairo_stroke(cr);
    else
        cairo_fill(cr);
    cairo_destroy(cr);
    // Pending drawing must reach memory before the mask's bytes are read directly.
    cairo_surface_flush(mask.surface);
    return mask;
}

// Room is negative when text is larger than its box: at -10, Center gives -5, so the text spills
// over equally on both sides, and Far lets it spill at the near side.
float AlignedOffset(StringAlignment alignment, float room)
{
    switch (alignment) {
    case StringAlignment::Center:
        return room / 2;
    case StringAlignment::Far:
        return room;
    case StringAlignment::Near:
        break;
    }
    return 0.0f;
}

void SetSourceColor(cairo_t* cr, Color color)
{
    cairo_set_source_rgba(cr, color.R() / 255.0, color.G() / 255.0, color.B() / 255.0, color.A() / 255.0);
}

// Device places beyond this are left to Cairo, which handles any.
constexpr double kFarthestDirectPixel = double(1 << 24);

// Guards the casts to int that follow at its callers. NaN fails the comparisons and so goes to
// Cairo as well.
bool IsNearPixel(double x, double y)
{
    return std::abs(x) < kFarthestDirectPixel && std::abs(y) < kFarthestDirectPixel;
}

// The one colour a pen, or else a brush, paints with; false for a brush of
// many colours.
bool SolidColorOf(const Pen* pen, const Brush* brush, Color& color)
{
    if (pen) {
        color = pen->GetColor();
        return true;
    }
    const auto* solid = dynamic_cast<const SolidBrush*>(brush);
    if (!solid)
        return false;
    color = solid->GetColor();
    return true;
}

bool AllFinite(const std::vector<double>& numbers)
{
    return std::all_of(numbers.begin(), numbers.end(), [](double value) { return std::isfinite(value); });
}

}

Graphics::Graphics(DC& dc)
{
    if (!dc.IsValid())
        return;
    cairo_matrix_t base = dc.BaseMatrix();
    // cairo_matrix_translate puts the shift before the base matrix, so the window origin is taken
    // off in logical units: with origin 10 and a base scale of 2, logical 15 lands at 10.
    cairo_matrix_translate(&base, -dc.WindowOrgX(), -dc.WindowOrgY());
    Init(dc.Surface(), base);
    imageArea_ = dc.Pixels();
}

Graphics::Graphics(Bitmap& bitmap)
{
    cairo_surface_t* surface = bitmap.BeginAreaDraw();
    if (!surface)
        return;
    bitmap_ = &bitmap;
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    Init(surface, identity);
}

Graphics::~Graphics()
{
    if (cr_) {
        cairo_surface_flush(cairo_get_target(cr_));
        cairo_destroy(cr_);
    }
    if (bitmap_)
        bitmap_->EndDraw();
}

cairo_t* Graphics::Context() const
{
    // The caller may now clip or draw unseen, so DirectPixels declines once this is set, and a
    // bitmap is readied whole because the area to be touched cannot be known.
    handedOut_ = true;
    if (bitmap_)
        bitmap_->PrepareArea(0, 0, bitmap_->Width(), bitmap_->Height(), true);
    return cr_;
}

// Turns a box in user space into the device pixels to ready. All four corners are transformed
// because rotation or mirroring may make any of them the extreme one.
void Graphics::PrepareUserBox(double x0, double y0, double x1, double y1, bool mayClearAlpha)
{
    if (!bitmap_)
        return;
    const double xs[4] = {x0, x1, x0, x1};
    const double ys[4] = {y0, y0, y1, y1};
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr_, &x, &y);
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    // NaN coordinates lose every min and max, leaving the limits infinite and reversed; the whole
    // bitmap is then readied.
    if (!(left <= right) || !(top <= bottom))
        return bitmap_->PrepareArea(0, 0, bitmap_->Width(), bitmap_->Height(), mayClearAlpha);
    // Rounding and anti-aliasing reach a pixel past the exact box.
    auto pixel = [](double value, double limit) { return int(std::clamp(value, -1.0, limit + 1.0)); };
    // In a bitmap 100 wide, left 10.3 gives 10 - 1 = 9 and right 20.2 gives 21 + 1 = 22; infinite
    // or huge values are clamped before the cast to int.
    const double width = bitmap_->Width(), height = bitmap_->Height();
    bitmap_->PrepareArea(pixel(std::floor(left), width) - 1, pixel(std::floor(top), height) - 1,
        pixel(std::ceil(right), width) + 1, pixel(std::ceil(bottom), height) + 1, mayClearAlpha);
}

// An opaque source painted without anti-aliasing (clips are aliased too)
// leaves each pixel as it was or opaque: nothing to premultiply or restore.
bool Graphics::CoversOpaquely(bool opaqueSource) const
{
    return opaqueSource && cairo_get_antialias(cr_) == CAIRO_ANTIALIAS_NONE
        && cairo_get_operator(cr_) == CAIRO_OPERATOR_OVER;
}

// Must run while the path is still current and after the matrix and fill rule are set, since the
// extents are taken from them. The cheap tests come first to spare that measuring.
void Graphics::PrepareFill(bool opaqueSource)
{
    if (!bitmap_ || !bitmap_->NeedsPreparing(false) || CoversOpaquely(opaqueSource))
        return;
    double x0, y0, x1, y1;
    cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
    PrepareUserBox(x0, y0, x1, y1, false);
}

// The pen must be applied beforehand, because the line settings decide how far the stroke reaches.
void Graphics::PrepareStroke(bool opaqueSource)
{
    if (!bitmap_ || !bitmap_->NeedsPreparing(false) || CoversOpaquely(opaqueSource))
        return;
    double x0, y0, x1, y1;
    cairo_stroke_extents(cr_, &x0, &y0, &x1, &y1);
    PrepareUserBox(x0, y0, x1, y1, false);
}

void Graphics::PrepareClip(bool mayClearAlpha)
{
    if (!bitmap_ || !bitmap_->NeedsPreparing(mayClearAlpha))
        return;
    double x0, y0, x1, y1;
    cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
    // The clip bounds the work here; DrawImage clips to its destination first, which keeps this
    // area small.
    PrepareUserBox(x0, y0, x1, y1, mayClearAlpha);
}

void Graphics::Init(cairo_surface_t* surface, const cairo_matrix_t& base)
{
    cr_ = cairo_create(surface);
    base_ = base;
}

// Each transform method changes world_ alone and marks the context's matrix stale; the next Begin
// call rebuilds it, so a run of changes costs one rebuild. None of them needs a Cairo context.
void Graphics::SetTransform(const Matrix& m)
{
    world_ = m;
    contextMatrix_ = ContextMatrix::Unknown;
}

void Graphics::ResetTransform()
{
    world_.Reset();
    contextMatrix_ = ContextMatrix::Unknown;
}

void Graphics::TranslateTransform(float dx, float dy, MatrixOrder order)
{
    world_.Translate(dx, dy, order);
    contextMatrix_ = ContextMatrix::Unknown;
}

void Graphics::ScaleTransform(float sx, float sy, MatrixOrder order)
{
    world_.Scale(sx, sy, order);
    contextMatrix_ = ContextMatrix::Unknown;
}

void Graphics::RotateTransform(float degrees, MatrixOrder order)
{
    world_.Rotate(degrees, order);
    contextMatrix_ = ContextMatrix::Unknown;
}

void Graphics::MultiplyTransform(const Matrix& m, MatrixOrder order)
{
    world_.Multiply(m, order);
    contextMatrix_ = ContextMatrix::Unknown;
}

void Graphics::BeginVector()
{
    if (contextMatrix_ != ContextMatrix::Vector) {
        cairo_matrix_t shift;
        cairo_matrix_init_translate(&shift, kPixelShift, kPixelShift);
        // The shift comes last and so is half a device pixel at any scale: under a scale of 2, x =
        // 3 lands at 6.5. Unscaled, a pen one unit wide at x = 3 is centred on 3.5 and covers
        // column 3 exactly.
        cairo_matrix_t m = Compose(Compose(world_.Cairo(), base_), shift);
        cairo_set_matrix(cr_, &m);
        contextMatrix_ = ContextMatrix::Vector;
    }
    cairo_antialias_t antialias = CAIRO_ANTIALIAS_GRAY;
    if (IsAliased())
        antialias = CAIRO_ANTIALIAS_NONE;
    else if (smoothing_ == SmoothingMode::HighQuality)
        antialias = CAIRO_ANTIALIAS_BEST;
    // Set on every call, even when the matrix is current, because the smoothing mode may have
    // changed and IntersectClip leaves antialiasing off.
    cairo_set_antialias(cr_, antialias);
}

void Graphics::BeginUnshifted()
{
    if (contextMatrix_ != ContextMatrix::Unshifted) {
        cairo_matrix_t m = Compose(world_.Cairo(), base_);
        cairo_set_matrix(cr_, &m);
        contextMatrix_ = ContextMatrix::Unshifted;
    }
}

void Graphics::SetClip(const RectF& rect)
{
    if (!cr_)
        return;
    // Cairo can only shrink a clip, so the old one must go before a new one is set.
    ResetClip();
    IntersectClip(rect);
}

void Graphics::IntersectClip(const RectF& rect)
{
    if (!cr_)
        return;
    SmoothingMode saved = smoothing_;
    // Lent to BeginVector so that it turns antialiasing off and the clip gets hard edges; the
    // caller's mode is put back at once.
    smoothing_ = SmoothingMode::None;
    BeginVector();
    smoothing_ = saved;
    // A negative size becomes an empty clip, which hides later drawing until the clip is reset;
    // Cairo itself would take the rectangle as mirrored.
    cairo_rectangle(cr_, rect.x, rect.y, std::max(rect.width, 0.0f), std::max(rect.height, 0.0f));
    cairo_clip(cr_);
    // Direct pixel writes bypass Cairo and its clip, so this flag keeps them off until ResetClip.
    clipped_ = true;
}

void Graphics::ResetClip()
{
    if (!cr_)
        return;
    cairo_reset_clip(cr_);
    clipped_ = false;
}

PixelTarget* Graphics::DirectPixels()
{
    if (clipped_ || handedOut_ || bitmap_ || !imageArea_.image)
        return nullptr;
    // Made on first use and then kept. An invalid target is kept as well, so the attempt is not
    // repeated on each call.
    if (!direct_)
        direct_ = std::make_unique<PixelTarget>(imageArea_);
    return direct_->IsValid() ? direct_.get() : nullptr;
}

void Graphics::Clear(Color color)
{
    if (!cr_)
        return;
    cairo_identity_matrix(cr_);
    contextMatrix_ = ContextMatrix::Unknown;
    // SOURCE replaces pixels, alpha included, instead of blending. OVER must be back afterwards,
    // as PaintMasked and CoversOpaquely both test for it.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr_, color.R() / 255.0, color.G() / 255.0, color.B() / 255.0, color.A() / 255.0);
    PrepareClip(true);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

void Graphics::StrokeCurrentPath(const Pen& pen)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // The root of the determinant's size is the mean scale. Stretching by 4 and 1 gives 2, so an
    // aliased pen 0.4 wide counts as 0.8 pixels and is widened to one.
    double deviceScale = std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
    // Hairlines, and aliased pens thinner than a pixel, draw one device pixel wide.
    if (pen.IsHairline() || (IsAliased() && pen.GetWidth() * deviceScale < 1.0)) {
        // Cairo stores the path already in device space, so changing the matrix here affects only
        // the pen.
        cairo_identity_matrix(cr_);
        contextMatrix_ = ContextMatrix::Unknown;
        pen.ApplyTo(cr_, 1.0);
    } else {
        pen.ApplyTo(cr_, pen.GetWidth());
    }
    PrepareStroke(pen.GetColor().A() == 255);
    cairo_stroke(cr_);
}

void Graphics::FillCurrentPath(const Brush& brush, FillMode mode)
{
    cairo_set_fill_rule(cr_, mode == FillMode::Alternate ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // The shift handed to the brush matches the matrix in force: half a pixel after BeginVector, 0
    // in the text code after BeginUnshifted.
    brush.ApplyTo(cr_, kPixelShift);
    PrepareFill(brush.IsOpaque());
    cairo_fill(cr_);
}

void Graphics::DrawLine(const Pen& pen, float x1, float y1, float x2, float y2)
{
    if (!cr_)
        return;
    BeginVector();
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    StrokeCurrentPath(pen);
}

void Graphics::DrawLines(const Pen& pen, const PointF* points, int count)
{
    if (!cr_ || count < 2)
        return;
    BeginVector();
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i)
        cairo_line_to(cr_, points[i].x, points[i].y);
    StrokeCurrentPath(pen);
}

void Graphics::DrawRectangle(const Pen& pen, float x, float y, float width, float height)
{
    if (!cr_ || width < 0 || height < 0)
        return;
    BeginVector();
    cairo_rectangle(cr_, x, y, width, height);
    StrokeCurrentPath(pen);
}

void Graphics::FillRectangle(const Brush& brush, float x, float y, float width, float height)
{
    // A flat rectangle has no area to fill, whereas DrawRectangle lets a zero size through because
    // its outline can still be stroked.
    if (!cr_ || width <= 0 || height <= 0)
        return;
    BeginVector();
    cairo_rectangle(cr_, x, y, width, height);
    FillCurrentPath(brush, FillMode::Winding);
}

void Graphics::DrawEllipse(const Pen& pen, float x, float y, float width, float height)
{
    if (!cr_)
        return;
    // Going through DrawPath lets repeated ellipses of one shape share a cached mask.
    GraphicsPath path;
    path.AddEllipse(x, y, width, height);
    DrawPath(pen, path);
}

void Graphics::FillEllipse(const Brush& brush, float x, float y, float width, float height)
{
    if (!cr_)
        return;
    GraphicsPath path;
    path.AddEllipse(x, y, width, height);
    FillPath(brush, path);
}

void Graphics::DrawPolygon(const Pen& pen, const PointF* points, int count)
{
    if (!cr_ || count < 2)
        return;
    GraphicsPath path;
    path.AddPolygon(points, count);
    DrawPath(pen, path);
}

void Graphics::FillPolygon(const Brush& brush, const PointF* points, int count, FillMode mode)
{
    if (!cr_ || count < 3)
        return;
    GraphicsPath path(mode);
    path.AddPolygon(points, count);
    FillPath(brush, path);
}

// Paints the path through a cached coverage mask. False means nothing was drawn and the current
// matrix still stands, so the caller can go on with the ordinary route.
bool Graphics::PaintMasked(const GraphicsPath& path, const Pen* pen, const Brush* brush)
{
    // A bitmap target readies its pixels per drawing call; masks serve the
    // device contexts the canvas draws on.
    if (!masks_ || bitmap_ || cairo_get_operator(cr_) != CAIRO_OPERATOR_OVER)
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // Under scaling or rotation the path's own numbers no longer describe its shape in pixels.
    if (!IsTranslationOnly(m))
        return false;
    // Hairlines and thin aliased pens are widened to a device pixel.
    if (pen && (pen->IsHairline() || (IsAliased() && pen->GetWidth() < 1.0)))
        return false;
    const double strokeWidth = pen ? pen->GetWidth() : 0.0;
    const cairo_antialias_t antialias = cairo_get_antialias(cr_);
    const PointF first = path.FirstPoint();
    const double anchorX = std::floor(first.x + m.x0);
    const double anchorY = std::floor(first.y + m.y0);
    // The whole pixels go into the anchor and the fraction stays in the key. With first.x = 10.25
    // and m.x0 = 100.5 the sum is 110.75, the anchor 110 and dx -9.5, so the moved point is 0.75.
    // The same path 20 pixels to the right has anchor 130 but the same dx, and finds the same
    // mask.
    const double dx = m.x0 - anchorX;
    const double dy = m.y0 - anchorY;
    // The key is the moved path's numbers, written into the kept buffer so
    // that a mask found costs no allocation.
    std::vector<double>& key = maskKey_;
    key.assign({pen ? kStrokeMask : kFillMask, double(antialias), pen ? strokeWidth : double(int(path.GetFillMode()))});
    if (pen) {
        const std::vector<float> dashes = pen->DashPattern();
        // The count marks where the dashes end and the outline begins, which the numbers alone
        // would not show.
        key.push_back(double(dashes.size()));
        key.insert(key.end(), dashes.begin(), dashes.end());
    }
    path.AppendNumbers(key, dx, dy);
    // NaN equals nothing, itself included, so such a key could not be matched, and RenderMask
    // could not turn infinite extents into int.
    if (!AllFinite(key))
        return false;
    const ShapeMaskCache::Mask* mask = masks_->Find(key);
    if (!mask) {
        const ShapeMaskCache::Mask made = RenderMask(path.Moved(dx, dy), pen, strokeWidth, antialias);
        if (!made.surface)
            return false;
        mask = &masks_->Keep(key, made);
    }
    const double maskX = anchorX + mask->left;
    const double maskY = anchorY + mask->top;
    Color color;
    PixelTarget* direct = DirectPixels();
    if (direct && mask->pixels && IsNearPixel(maskX, maskY) && SolidColorOf(pen, brush, color)) {
        direct->PaintThrough(color, mask->pixels, int(maskX), int(maskY));
        return true;
    }
    // The source is set in the path's user space, where it stays; a pen's
    // is its colour.
    if (pen)
        SetSourceColor(cr_, pen->GetColor());
    else
        brush->ApplyTo(cr_, kPixelShift);
    // maskX and maskY are device pixels, so the matrix must go; the next Begin call loads it
    // again.
    cairo_identity_matrix(cr_);
    contextMatrix_ = ContextMatrix::Unknown;
    cairo_mask_surface(cr_, mask->surface, maskX, maskY);
    return true;
}

void Graphics::DrawPath(const Pen& pen, const GraphicsPath& path)
{
    if (!cr_ || path.IsEmpty())
        return;
    // PaintMasked reads the matrix and antialiasing from the context, so BeginVector must run
    // first.
    BeginVector();
    if (PaintMasked(path, &pen, nullptr))
        return;
    path.AppendTo(cr_);
    StrokeCurrentPath(pen);
}

void Graphics::FillPath(const Brush& brush, const GraphicsPath& path)
{
    if (!cr_ || path.IsEmpty())
        return;
    BeginVector();
    if (PaintMasked(path, nullptr, &brush))
        return;
    path.AppendTo(cr_);
    FillCurrentPath(brush, path.GetFillMode());
}

void Graphics::DrawImage(const Bitmap& image, float x, float y)
{
    DrawImage(image, RectF{x, y, float(image.Width()), float(image.Height())},
        RectF{0, 0, float(image.Width()), float(image.Height())});
}

void Graphics::DrawImage(const Bitmap& image, const RectF& dest)
{
    DrawImage(image, dest, RectF{0, 0, float(image.Width()), float(image.Height())});
}

void Graphics::DrawImage(const Bitmap& image, const RectF& dest, const RectF& source, const ImageAttributes* attributes)
{
    if (!cr_ || !image.IsValid() || dest.IsEmpty() || source.IsEmpty())
        return;
    // Only the part of the source inside the image is drawn, into the
    // matching part of the destination.
    double scaleX = dest.width / source.width;
    double scaleY = dest.height / source.height;
    double sx = std::max<double>(source.x, 0);
    double sy = std::max<double>(source.y, 0);
    double sr = std::min<double>(source.Right(), image.Width());
    double sb = std::min<double>(source.Bottom(), image.Height());
    if (sr <= sx || sb <= sy)
        return;
    // Take source x -10 and width 50, drawn at 0 with width 100: the scale is 2, sx becomes 0 and
    // the part starts at 0 + 10 * 2 = 20, so the image keeps its place and scale.
    double dx = dest.x + (sx - source.x) * scaleX;
    double dy = dest.y + (sy - source.y) * scaleY;
    double dw = (sr - sx) * scaleX;
    double dh = (sb - sy) * scaleY;

    BeginUnshifted();
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    bool exact = IsWholePixelTranslation(m) && scaleX == 1 && scaleY == 1 && dx == std::floor(dx) && dy == std::floor(dy)
        && sx == std::floor(sx) && sy == std::floor(sy);
    // Clip, shift and scale last only until the restore, which also brings back the unshifted
    // matrix, so contextMatrix_ and clipped_ stay correct.
    cairo_save(cr_);
    cairo_set_antialias(cr_, IsTranslationOnly(m) ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
    cairo_rectangle(cr_, dx, dy, dw, dh);
    cairo_clip(cr_);
    cairo_translate(cr_, dx, dy);
    cairo_scale(cr_, scaleX, scaleY);
    // The subsurface confines sampling to the chosen part; with PAD, the filter repeats its edge
    // pixels there rather than mixing in neighbours or transparency.
    cairo_surface_t* area = cairo_surface_create_for_rectangle(image.SourceSurface(), sx, sy, sr - sx, sb - sy);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(area);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_filter_t filter = compositing_ == CompositingQuality::HighQuality ? CAIRO_FILTER_BEST : CAIRO_FILTER_BILINEAR;
    cairo_pattern_set_filter(pattern, exact ? CAIRO_FILTER_NEAREST : filter);
    cairo_set_source(cr_, pattern);
    float alpha = attributes ? attributes->AlphaScale() : 1.0f;
    PrepareClip(false);
    if (alpha >= 1.0f)
        cairo_paint(cr_);
    else
        cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(area);
}

void Graphics::BlitImage(const Bitmap& image, float x, float y)
{
    if (!cr_ || !image.IsValid())
        return;
    BeginUnshifted();
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    // A bitmap target readies its pixels per call, which DrawImage does.
    if (bitmap_ || !IsWholePixelTranslation(m) || x != std::floor(x) || y != std::floor(y))
        return DrawImage(image, x, y);
    const double left = m.x0 + x;
    const double top = m.y0 + y;
    PixelTarget* direct = DirectPixels();
    if (direct && IsNearPixel(left, top)) {
        direct->Blend(image.SourceSurface(), int(left), int(top));
        return;
    }
    // Painted unbounded, the pattern covers exactly the image's rectangle.
    cairo_set_source_surface(cr_, image.SourceSurface(), x, y);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    cairo_paint(cr_);
}

SizeF Graphics::MeasureString(std::wstring_view text, const Font& font, const RectF& layout, const StringFormat& format) const
{
    bool vertical = format.Has(StringFormatFlagsDirectionVertical);
    // Vertical text wraps along the height. NoWrap hands over 0, as does a layout without size in
    // that direction.
    float wrapWidth = format.Has(StringFormatFlagsNoWrap) ? 0 : (vertical ? layout.height : layout.width);
    TextLayout lines(text, font, wrapWidth);
    SizeF size{lines.WidestLine(), lines.Height()};
    return vertical ? SizeF{size.height, size.width} : size;
}

void Graphics::DrawString(std::wstring_view text, const Font& font, const RectF& layout, const StringFormat& format, const Brush& brush)
{
    if (!cr_ || text.empty() || !font.IsValid())
        return;
    bool vertical = format.Has(StringFormatFlagsDirectionVertical);
    float wrapWidth = format.Has(StringFormatFlagsNoWrap) ? 0 : (vertical ? layout.height : layout.width);
    DrawTextLayout(TextLayout(text, font, wrapWidth), layout, format, brush);
}

void Graphics::DrawTextLayout(const TextLayout& lines, const RectF& layout, const StringFormat& format, const Brush& brush)
{
    DrawLaidOutText(lines, layout, format, brush, false);
}

void Graphics::DrawKeptText(const TextLayout& lines, const RectF& layout, const StringFormat& format, const Brush& brush)
{
    DrawLaidOutText(lines, layout, format, brush, true);
}

void Graphics::DrawLaidOutText(const TextLayout& lines, const RectF& layout, const StringFormat& format,
    const Brush& brush, bool fromGlyphs)
{
    if (!cr_ || lines.LineCount() == 0)
        return;
    bool vertical = format.Has(StringFormatFlagsDirectionVertical);
    RectF box = vertical ? RectF{0, 0, layout.height, layout.width} : RectF{0, 0, layout.width, layout.height};
    const float top = AlignedOffset(format.GetLineAlignment(), box.height - lines.Height());

    BeginUnshifted();
    // A layout without width or height gives only a position, and its text is not clipped.
    const bool clipped = layout.width > 0 && layout.height > 0 && !format.Has(StringFormatFlagsNoClip);
    // Kept lines that need no clip are drawn in the context's own state,
    // which keeps their font set from one box to the next; a saved state
    // would drop it on restoring.
    const bool straight = fromGlyphs && !vertical && (!clipped || KeptInkInside(lines, layout, format, top));
    if (straight && PaintKeptCoverage(lines, layout, format, top, brush))
        return;
    cairo_matrix_t unshifted;
    cairo_get_matrix(cr_, &unshifted);
    if (!straight) {
        cairo_save(cr_);
        if (clipped) {
            cairo_rectangle(cr_, layout.x, layout.y, layout.width, layout.height);
            cairo_clip(cr_);
        }
    }
    // Vertical text runs top to bottom: the box is turned a quarter clockwise.
    if (vertical) {
        // For a layout at 10, 20 of size 30 by 100 the origin goes to 40, 20; lines run down from
        // there, along a box 100 long, and stack leftwards towards x = 10.
        cairo_translate(cr_, layout.x + layout.width, layout.y);
        cairo_rotate(cr_, M_PI / 2);
    } else {
        cairo_translate(cr_, layout.x, layout.y);
    }
    brush.ApplyTo(cr_, 0);
    PrepareClip(false);
    for (int i = 0; i < lines.LineCount(); ++i) {
        float left = AlignedOffset(format.GetAlignment(), box.width - lines.LineWidth(i));
        if (fromGlyphs)
            lines.DrawLineGlyphs(cr_, i, left, top + float(i) * lines.LineHeight());
        else
            lines.DrawLine(cr_, i, left, top + float(i) * lines.LineHeight());
    }
    // Without a saved state the translation must be undone by hand, since contextMatrix_ still
    // says Unshifted.
    if (straight)
        cairo_set_matrix(cr_, &unshifted);
    else
        cairo_restore(cr_);
}

// Cairo's matrix and source stay untouched, so on false the glyph route continues as if this had
// not run.
bool Graphics::PaintKeptCoverage(const TextLayout& lines, const RectF& layout, const StringFormat& format, float top,
    const Brush& brush)
{
    PixelTarget* direct = DirectPixels();
    Color color;
    if (!direct || !SolidColorOf(nullptr, &brush, color))
        return false;
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (!IsWholePixelTranslation(m) || !IsNearPixel(m.x0 + layout.x, m.y0 + layout.y))
        return false;
    // Every line's coverage first, so that a line without one leaves all
    // of them to the glyphs.
    keptCoverage_.clear();
    for (int i = 0; i < lines.LineCount(); ++i) {
        const float left = AlignedOffset(format.GetAlignment(), layout.width - lines.LineWidth(i));
        const double x = m.x0 + layout.x + left;
        const double y = m.y0 + layout.y + (top + float(i) * lines.LineHeight());
        TextLayout::Coverage coverage;
        if (!lines.LineCoverage(i, x, y, coverage))
            return false;
        keptCoverage_.push_back(coverage);
    }
    for (const TextLayout::Coverage& coverage : keptCoverage_)
        direct->PaintThrough(color, coverage.mask, coverage.left, coverage.top);
    return true;
}

// False is the cautious answer: it costs only a clip, while a wrong true would let ink escape the
// layout.
bool Graphics::KeptInkInside(const TextLayout& lines, const RectF& layout, const StringFormat& format, float top) const
{
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    if (!IsTranslationOnly(m))
        return false;
    // The lines are drawn from the layout's corner; only at a whole pixel
    // do they ink the pixels found for them.
    const double cornerX = m.x0 + layout.x;
    const double cornerY = m.y0 + layout.y;
    if (cornerX != std::floor(cornerX) || cornerY != std::floor(cornerY))
        return false;
    // Pixels wholly inside the clip are all a clip would let through.
    const int right = int(std::floor(layout.width));
    const int bottom = int(std::floor(layout.height));
    for (int i = 0; i < lines.LineCount(); ++i) {
        const float left = AlignedOffset(format.GetAlignment(), layout.width - lines.LineWidth(i));
        TextLayout::PixelBox ink;
        if (!lines.LineInkPixels(i, left, top + float(i) * lines.LineHeight(), ink))
            return false;
        if (ink.left < ink.right && (ink.left < 0 || ink.top < 0 || ink.right > right || ink.bottom > bottom))
            return false;
    }
    return true;
}

}
