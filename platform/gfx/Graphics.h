#pragma once
// GDI+-shaped drawing on a device context or a bitmap.
//
// Pixel grid: as in GDI+'s default, pixel centres lie on integer
// coordinates, so vector drawing runs in Cairo half a pixel down and right.
// With smoothing None or Default, shapes are aliased: a pixel is covered
// when its centre is inside the shape, so FillRectangle(x, y, w, h) covers
// exactly w x h pixels and a 1-px pen at an integer coordinate covers one
// row or column. Images and text are not shifted: an unscaled image lands
// pixel for pixel.
//
// The world transform is GDI+'s (operations prepend by default); a new
// Graphics starts with the identity, no clip and default smoothing.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Brush.h"
#include "platform/gfx/DC.h"
#include "platform/gfx/FillMode.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/ImageAttributes.h"
#include "platform/gfx/Matrix.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/PixelTarget.h"
#include "platform/gfx/ShapeMaskCache.h"
#include "platform/gfx/SmoothingMode.h"
#include "platform/gfx/StringFormat.h"
#include "platform/gfx/TextLayout.h"

#include <cairo.h>
#include <memory>
#include <string_view>
#include <vector>

namespace gfx {

class Graphics {
public:
    explicit Graphics(DC& dc);
    explicit Graphics(Bitmap& bitmap);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    bool IsValid() const { return cr_ != nullptr; }
    // The raw context; on a bitmap it readies the whole bitmap for drawing,
    // since what is drawn through it is not known.
    cairo_t* Context() const;

    void SetSmoothingMode(SmoothingMode mode) { smoothing_ = mode; }
    SmoothingMode GetSmoothingMode() const { return smoothing_; }
    void SetCompositingQuality(CompositingQuality quality) { compositing_ = quality; }
    // Paths drawn under a plain translation go through the cache's masks
    // (null: every path is filled or stroked afresh). The cache must
    // outlive the graphics or the next call.
    void SetMaskCache(ShapeMaskCache* masks) { masks_ = masks; }
    CompositingQuality GetCompositingQuality() const { return compositing_; }

    void SetTransform(const Matrix& m);
    const Matrix& GetTransform() const { return world_; }
    void ResetTransform();
    void TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrder::Prepend);
    void ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrder::Prepend);
    void RotateTransform(float degrees, MatrixOrder order = MatrixOrder::Prepend);
    void MultiplyTransform(const Matrix& m, MatrixOrder order = MatrixOrder::Prepend);

    // Clip rectangles are in world coordinates at the time of the call.
    void SetClip(const RectF& rect);
    void IntersectClip(const RectF& rect);
    void ResetClip();

    void Clear(Color color);
    void DrawLine(const Pen& pen, float x1, float y1, float x2, float y2);
    void DrawLines(const Pen& pen, const PointF* points, int count);
    void DrawRectangle(const Pen& pen, float x, float y, float width, float height);
    void FillRectangle(const Brush& brush, float x, float y, float width, float height);
    void FillRectangle(const Brush& brush, const RectF& rect) { FillRectangle(brush, rect.x, rect.y, rect.width, rect.height); }
    void DrawEllipse(const Pen& pen, float x, float y, float width, float height);
    void FillEllipse(const Brush& brush, float x, float y, float width, float height);
    void DrawPolygon(const Pen& pen, const PointF* points, int count);
    void FillPolygon(const Brush& brush, const PointF* points, int count, FillMode mode = FillMode::Alternate);
    void DrawPath(const Pen& pen, const GraphicsPath& path);
    void FillPath(const Brush& brush, const GraphicsPath& path);

    // At the image's pixel size.
    void DrawImage(const Bitmap& image, float x, float y);
    // Stretched into the destination.
    void DrawImage(const Bitmap& image, const RectF& dest);
    // The source area (pixels) stretched into the destination, bilinear
    // with edges clamped; unscaled draws copy pixels exactly.
    void DrawImage(const Bitmap& image, const RectF& dest, const RectF& source, const ImageAttributes* attributes = nullptr);
    // At the image's pixel size, for pictures drawn frame after frame: at a
    // whole-pixel place on a device context it is composited straight,
    // without a clip to its own rectangle or a saved context state (the
    // pixels DrawImage gives); anywhere else as DrawImage.
    void BlitImage(const Bitmap& image, float x, float y);

    // Draws the text in the layout rectangle (a width or height of 0 means
    // unbounded), wrapped unless NoWrap, clipped unless NoClip.
    void DrawString(std::wstring_view text, const Font& font, const RectF& layout, const StringFormat& format, const Brush& brush);
    // Lines laid out before (and kept), drawn as DrawString draws its own.
    void DrawTextLayout(const TextLayout& lines, const RectF& layout, const StringFormat& format, const Brush& brush);
    // The same for lines drawn frame after frame: from the glyphs each line
    // keeps (TextLayout::DrawLineGlyphs).
    void DrawKeptText(const TextLayout& lines, const RectF& layout, const StringFormat& format, const Brush& brush);
    // Width of the widest line (trailing spaces left out) and lines x font height.
    SizeF MeasureString(std::wstring_view text, const Font& font, const RectF& layout, const StringFormat& format) const;

private:
    void Init(cairo_surface_t* surface, const cairo_matrix_t& base);
    // Sets the transform and anti-aliasing for vector drawing.
    void BeginVector();
    // Sets the transform for images and text (no pixel shift).
    void BeginUnshifted();
    // Readies the bitmap pixels the next drawing call may change, given as
    // a box in user space, or the current path's fill or stroke, or the clip;
    // mayClearAlpha for a call that replaces pixels instead of painting over.
    void PrepareUserBox(double x0, double y0, double x1, double y1, bool mayClearAlpha);
    void PrepareFill(bool opaqueSource);
    void PrepareStroke(bool opaqueSource);
    bool CoversOpaquely(bool opaqueSource) const;
    void PrepareClip(bool mayClearAlpha);
    void StrokeCurrentPath(const Pen& pen);
    void FillCurrentPath(const Brush& brush, FillMode mode);
    // Fills (no pen) or strokes the path by compositing its cached mask;
    // false when the path must be drawn directly. BeginVector first.
    bool PaintMasked(const GraphicsPath& path, const Pen* pen, const Brush* brush);
    void DrawLaidOutText(const TextLayout& lines, const RectF& layout, const StringFormat& format, const Brush& brush,
        bool fromGlyphs);
    // Whether every kept line, drawn horizontally in the layout rectangle,
    // inks only pixels wholly inside it, so that a clip to it changes none.
    bool KeptInkInside(const TextLayout& lines, const RectF& layout, const StringFormat& format, float top) const;
    bool IsAliased() const { return smoothing_ == SmoothingMode::Default || smoothing_ == SmoothingMode::None; }
    // The device context's pixels for compositing straight into, while no
    // clip or raw use of the context can limit what Cairo would paint;
    // null otherwise.
    PixelTarget* DirectPixels();
    // Draws the kept lines from their coverage; false when a line has none
    // and they must be drawn from their glyphs.
    bool PaintKeptCoverage(const TextLayout& lines, const RectF& layout, const StringFormat& format, float top,
        const Brush& brush);

    // Which transform the context holds, so repeated draws skip setting it.
    enum class ContextMatrix { Unknown, Vector, Unshifted };

    cairo_t* cr_ = nullptr;
    ShapeMaskCache* masks_ = nullptr;
    // The key of the last masked path, its storage kept for the next one.
    std::vector<double> maskKey_;
    ContextMatrix contextMatrix_ = ContextMatrix::Unknown;
    Bitmap* bitmap_ = nullptr;
    DC::ImageArea imageArea_;
    std::unique_ptr<PixelTarget> direct_;
    // The coverage of the kept lines being drawn, its storage kept.
    std::vector<TextLayout::Coverage> keptCoverage_;
    bool clipped_ = false;
    mutable bool handedOut_ = false;
    cairo_matrix_t base_ = {1, 0, 0, 1, 0, 0};
    Matrix world_;
    SmoothingMode smoothing_ = SmoothingMode::Default;
    CompositingQuality compositing_ = CompositingQuality::Default;
};

}
