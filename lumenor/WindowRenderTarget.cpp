/*
 * Draws shapes, images and text onto a pixel canvas and hands the finished frame to the host in
 * EndDraw. Coordinates go through Affine, which joins the user transform and the DPI scale.
 * Rectangles and images that fall exactly on whole pixels take direct pixel paths; ellipses and
 * geometries may be painted from kept masks by PaintKept, and fall back to the ordinary Stroke or
 * Fill when it returns false. Axis-aligned clips form a stack of device boxes whose top is the
 * canvas area, while text sets a separate clip for the length of one call.
 */
#include "lumenor/WindowRenderTarget.h"

#include "lumenor/Bitmap.h"
#include "lumenor/Host.h"
#include "lumenor/PathGeometry.h"
#include "lumenor/SolidColorBrush.h"
#include "lumenor/StrokeStyle.h"
#include "lumenor/TextLayout.h"

#include <agg_ellipse.h>

#include <algorithm>
#include <optional>
#include <cmath>
#include <vector>

namespace lumenor {
namespace {

// The first numbers of kept shapes' keys: how the path is painted.
constexpr double kFillShape = 0;
// Differs from kFillShape so that a stroke and a fill of the same path never share a mask.
constexpr double kStrokeShape = 1;
// Shapes are kept only where their pixel positions fit an int with room.
constexpr double kFarthestPixel = 1e8;

// Callers check for null first, since a brush that is not a SolidColorBrush is asked for its
// colour directly, without any opacity.
d2d::ColorF BrushColor(ID2D1SolidColorBrush* brush)
{
    auto* ours = dynamic_cast<SolidColorBrush*>(brush);
    return ours ? ours->Effective() : brush->GetColor();
}

void AddRect(agg::path_storage& path, const d2d::RectF& r)
{
    path.move_to(r.left, r.top);
    path.line_to(r.right, r.top);
    path.line_to(r.right, r.bottom);
    path.line_to(r.left, r.bottom);
    path.close_polygon();
}

// The whole device pixel a coordinate falls on when it is one, within
// the range drawing cares about.
bool WholePixel(double value, int& pixel)
{
    const double rounded = std::round(value);
    // NaN fails the first test and infinity the second, so the cast below sees only values that
    // fit an int.
    if (rounded != value || std::fabs(rounded) > 1e8)
        return false;
    pixel = int(rounded);
    return true;
}

void AddEllipse(agg::path_storage& path, d2d::PointF centre, float rx, float ry, double scale)
{
    agg::ellipse shape(centre.x, centre.y, rx, ry);
    // Picks the number of segments for the size on the device, so an ellipse stays smooth when
    // scaled up.
    shape.approximation_scale(scale);
    path.concat_path(shape);
}

}

WindowRenderTarget::WindowRenderTarget(ID2D1Factory* factory, void* hwnd, d2d::SizeU size)
    : factory_(factory), hwnd_(hwnd)
{
    factory_->AddRef();
    canvas_.Resize(int(size.width), int(size.height));
}

WindowRenderTarget::~WindowRenderTarget()
{
    factory_->Release();
}

bool WindowRenderTarget::CreateSolidColorBrush(const d2d::ColorF& color, ID2D1SolidColorBrush** brush)
{
    if (!brush)
        return false;
    *brush = new SolidColorBrush(color);
    return true;
}

bool WindowRenderTarget::CreateBitmap(d2d::SizeU size, const void* pixels, std::uint32_t stride, bool alphaIgnored,
                                      ID2D1Bitmap** bitmap)
{
    // Four bytes a pixel: a width of 10 needs a stride of at least 40. The stride is not looked at
    // when no pixels are given.
    if (!bitmap || size.width == 0 || size.height == 0 || (pixels && stride < size.width * 4))
        return false;
    *bitmap = new Bitmap(size, pixels, stride, alphaIgnored);
    return true;
}

bool WindowRenderTarget::CreateBitmapFromWicBitmap(IWICBitmapSource* source, ID2D1Bitmap** bitmap)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Only premultiplied sources are taken, as the pixels are passed on without conversion.
    if (!source || !bitmap || !source->IsPremultiplied() || !source->GetSize(&width, &height) || width == 0 ||
        height == 0)
        return false;
    // Widened to size_t before multiplying, so the product is not cut to 32 bits where size_t is
    // wider.
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4);
    if (!source->CopyPixels(width * 4, std::uint32_t(pixels.size()), pixels.data()))
        return false;
    *bitmap = new Bitmap({width, height}, pixels.data(), width * 4, false);
    return true;
}

bool WindowRenderTarget::EndDraw()
{
    if (!drawing_)
        return false;
    drawing_ = false;
    // Read before the stack is cleared. Clips left open make the result false, but the frame is
    // still presented and the next one starts without them.
    const bool balanced = clips_.empty();
    clips_.clear();
    canvas_.SetArea(nullptr);
    const LumenorHost* host = GetHost();
    if (host && host->present && canvas_.Width() > 0 && canvas_.Height() > 0)
        host->present(hwnd_, canvas_.Data(), canvas_.Width(), canvas_.Height(), canvas_.Stride());
    return balanced;
}

// Pixels whose centres lie inside the bounds: an edge on a pixel edge
// keeps exactly the pixels on its inner side.
void WindowRenderTarget::PushAxisAlignedClip(const d2d::RectF& rect, d2d::AntialiasMode)
{
    const d2d::RectF bounds = DeviceBounds(rect);
    // The centre of pixel 10 is at 10.5. An edge at 10.5 gives 10 and one at 10.6 gives 11, so a
    // centre lying on the left or top edge is inside, and one on the right or bottom edge is
    // outside.
    const auto edge = [](float value) { return int(std::ceil(double(value) - 0.5)); };
    PixelBox box{edge(bounds.left), edge(bounds.top), edge(bounds.right), edge(bounds.bottom)};
    // Kept already intersected, so the top box alone is the whole clip, and popping it restores
    // the outer one.
    if (!clips_.empty())
        box = box.Intersect(clips_.back());
    clips_.push_back(box);
    // Set again after each push, since growing the vector can move its boxes and leave an older
    // pointer dangling.
    canvas_.SetArea(&clips_.back());
}

void WindowRenderTarget::PopAxisAlignedClip()
{
    if (clips_.empty())
        return;
    clips_.pop_back();
    // The popped box no longer exists, so the canvas must be pointed at the new top, or at no area
    // when the stack is empty.
    canvas_.SetArea(clips_.empty() ? nullptr : &clips_.back());
}

void WindowRenderTarget::SetDpi(float dpiX, float dpiY)
{
    dpiX_ = dpiX;
    dpiY_ = dpiY;
}

void WindowRenderTarget::GetDpi(float* dpiX, float* dpiY) const
{
    if (dpiX)
        *dpiX = dpiX_;
    if (dpiY)
        *dpiY = dpiY_;
}

d2d::SizeF WindowRenderTarget::GetSize() const
{
    // In units of 1/96 inch: 800 pixels at 120 DPI are 640 units.
    return {canvas_.Width() * 96 / dpiX_, canvas_.Height() * 96 / dpiY_};
}

d2d::SizeU WindowRenderTarget::GetPixelSize() const
{
    return {std::uint32_t(canvas_.Width()), std::uint32_t(canvas_.Height())};
}

bool WindowRenderTarget::Resize(d2d::SizeU size)
{
    canvas_.Resize(int(size.width), int(size.height));
    return true;
}

// Device-independent pixels to device pixels after the user transform.
agg::trans_affine WindowRenderTarget::Affine() const
{
    agg::trans_affine m(transform_.m11, transform_.m12, transform_.m21, transform_.m22, transform_.dx, transform_.dy);
    // The DPI scale comes last, so it enlarges the user transform's translation too: a shift of 10
    // units at 144 DPI moves 15 pixels.
    m *= agg::trans_affine_scaling(dpiX_ / 96, dpiY_ / 96);
    return m;
}

void WindowRenderTarget::Stroke(agg::path_storage& path, ID2D1SolidColorBrush* brush, float width,
                                ID2D1StrokeStyle* style)
{
    if (brush && width > 0)
        canvas_.StrokePath(path, Affine(), StrokeStyle::ParamsFor(style, width), BrushColor(brush));
}

void WindowRenderTarget::Fill(agg::path_storage& path, ID2D1SolidColorBrush* brush, bool evenOdd)
{
    if (brush)
        canvas_.FillPath(path, Affine(), evenOdd, BrushColor(brush));
}

void WindowRenderTarget::DrawLine(d2d::PointF p0, d2d::PointF p1, ID2D1SolidColorBrush* brush, float width,
                                  ID2D1StrokeStyle* style)
{
    agg::path_storage path;
    path.move_to(p0.x, p0.y);
    path.line_to(p1.x, p1.y);
    Stroke(path, brush, width, style);
}

// Succeeds when the rectangle, widened by grow on each side, has its edges on whole device pixels
// under a pure translation. The box is left, top, right, bottom in increasing order, even for a
// rectangle given backwards. It means something only when the result is true, as a failure can
// leave it partly written.
bool WindowRenderTarget::DevicePixels(const d2d::RectF& rect, double grow, int box[4]) const
{
    const agg::trans_affine m = Affine();
    if (m.sx != 1 || m.sy != 1 || m.shx != 0 || m.shy != 0)
        return false;
    const double left = std::min(rect.left, rect.right), right = std::max(rect.left, rect.right);
    const double top = std::min(rect.top, rect.bottom), bottom = std::max(rect.top, rect.bottom);
    return WholePixel(left + m.tx - grow, box[0]) && WholePixel(top + m.ty - grow, box[1])
        && WholePixel(right + m.tx + grow, box[2]) && WholePixel(bottom + m.ty + grow, box[3]);
}

void WindowRenderTarget::DrawRectangle(const d2d::RectF& rect, ID2D1SolidColorBrush* brush, float width,
                                       ID2D1StrokeStyle* style)
{
    if (!brush || width <= 0)
        return;
    // A solid mitred 1-pixel outline along pixel centres covers whole
    // pixels: its four sides, each pixel once.
    const StrokeParams params = StrokeStyle::ParamsFor(style, width);
    int box[4];
    // A right-angled mitre is about 1.414 widths long, so a limit of 1.5 keeps the corners square.
    // The rectangle 10.5, 20.5, 14.5, 23.5 gives the box 10, 20, 15, 24. At least 3 pixels each
    // way leaves an inside, so the four sides stay apart.
    if (width == 1 && params.dashes.empty() && params.join == d2d::LineJoin::Miter && params.miterLimit >= 1.5f
        && DevicePixels(rect, 0.5, box) && box[2] - box[0] >= 3 && box[3] - box[1] >= 3) {
        const d2d::ColorF color = BrushColor(brush);
        canvas_.FillPixels(box[0], box[1], box[2], box[1] + 1, color);
        canvas_.FillPixels(box[0], box[3] - 1, box[2], box[3], color);
        // The upright sides leave out the top and bottom rows, otherwise a translucent colour
        // would be blended twice at the corners.
        canvas_.FillPixels(box[0], box[1] + 1, box[0] + 1, box[3] - 1, color);
        canvas_.FillPixels(box[2] - 1, box[1] + 1, box[2], box[3] - 1, color);
        return;
    }
    agg::path_storage path;
    AddRect(path, rect);
    Stroke(path, brush, width, style);
}

void WindowRenderTarget::FillRectangle(const d2d::RectF& rect, ID2D1SolidColorBrush* brush)
{
    int box[4];
    // Whole-pixel edges need no antialiasing, so the rasteriser is skipped.
    if (brush && DevicePixels(rect, 0, box)) {
        canvas_.FillPixels(box[0], box[1], box[2], box[3], BrushColor(brush));
        return;
    }
    agg::path_storage path;
    AddRect(path, rect);
    Fill(path, brush, false);
}

void WindowRenderTarget::DrawEllipse(d2d::PointF centre, float radiusX, float radiusY, ID2D1SolidColorBrush* brush,
                                     float width, ID2D1StrokeStyle* style)
{
    agg::path_storage path;
    AddEllipse(path, centre, radiusX, radiusY, Affine().scale());
    if (keepCoverage_ && brush && width > 0) {
        const StrokeParams params = StrokeStyle::ParamsFor(style, width);
        // False means nothing was drawn, so the ordinary stroke below can still paint the shape
        // without doubling it.
        if (PaintKept(path, &params, false, BrushColor(brush)))
            return;
    }
    Stroke(path, brush, width, style);
}

void WindowRenderTarget::FillEllipse(d2d::PointF centre, float radiusX, float radiusY, ID2D1SolidColorBrush* brush)
{
    agg::path_storage path;
    AddEllipse(path, centre, radiusX, radiusY, Affine().scale());
    if (keepCoverage_ && brush && PaintKept(path, nullptr, false, BrushColor(brush)))
        return;
    Fill(path, brush, false);
}

void WindowRenderTarget::DrawGeometry(ID2D1PathGeometry* geometry, ID2D1SolidColorBrush* brush, float width,
                                      ID2D1StrokeStyle* style)
{
    auto* path = dynamic_cast<PathGeometry*>(geometry);
    if (!path)
        return;
    if (keepCoverage_ && brush && width > 0) {
        const StrokeParams params = StrokeStyle::ParamsFor(style, width);
        if (PaintKept(path->Outline(), &params, false, BrushColor(brush)))
            return;
    }
    Stroke(path->Outline(), brush, width, style);
}

void WindowRenderTarget::FillGeometry(ID2D1PathGeometry* geometry, ID2D1SolidColorBrush* brush)
{
    auto* path = dynamic_cast<PathGeometry*>(geometry);
    if (!path)
        return;
    // The fill rule goes into the key as well, since one path can cover different pixels under
    // each rule.
    if (keepCoverage_ && brush && PaintKept(path->Area(), nullptr, path->EvenOdd(), BrushColor(brush)))
        return;
    Fill(path->Area(), brush, path->EvenOdd());
}

// The key holds the path moved by the fraction of a pixel its first point
// falls at, and the mask is rendered from that moved path, so shapes a
// whole number of pixels apart share it and a mask found is the one a
// fresh rendering would give.
bool WindowRenderTarget::PaintKept(agg::path_storage& path, const StrokeParams* stroke, bool evenOdd,
                                   const d2d::ColorF& color)
{
    const agg::trans_affine m = Affine();
    // Under a pure translation vertices and stroke width are already in device pixels, which lets
    // masks be rendered with an identity matrix. Scaled, turned or empty paths are left to the
    // caller.
    if (m.sx != 1 || m.sy != 1 || m.shx != 0 || m.shy != 0 || path.total_vertices() == 0)
        return false;
    double firstX = 0;
    double firstY = 0;
    path.vertex(0, &firstX, &firstY);
    const double anchorX = std::floor(firstX + m.tx);
    const double anchorY = std::floor(firstY + m.ty);
    if (!(std::fabs(anchorX) < kFarthestPixel && std::fabs(anchorY) < kFarthestPixel))
        return false;
    // Takes the path to its place relative to the anchor. A first point at 5.25 under a shift of
    // 100 has anchor 105 and dx -5, giving 0.25; under a shift of 140 the anchor is 145 and dx is
    // again -5, so the keys match.
    const double dx = m.tx - anchorX;
    const double dy = m.ty - anchorY;
    std::vector<double>& key = shapeKey_.numbers;
    // Clearing keeps the vector's capacity, so look-ups seldom allocate once it has grown.
    key.clear();
    if (stroke) {
        // The number of dashes comes before the dashes themselves, so dash lengths cannot be
        // mistaken for the vertices that follow.
        key.assign({kStrokeShape, stroke->width + 0.0, double(stroke->join), stroke->miterLimit + 0.0,
                    double(stroke->cap), stroke->dashStart + 0.0, double(stroke->dashes.size())});
        for (double dash : stroke->dashes)
            key.push_back(dash + 0.0);
    } else {
        key.assign({kFillShape, double(evenOdd)});
    }
    const unsigned count = path.total_vertices();
    for (unsigned i = 0; i < count; ++i) {
        double x = 0;
        double y = 0;
        const unsigned command = path.vertex(i, &x, &y);
        // Closing commands carry no position, so only real vertices are moved. The commands still
        // go into the key, which tells an open path from a closed one.
        if (agg::is_vertex(command)) {
            x += dx;
            y += dy;
        }
        key.insert(key.end(), {double(command), x + 0.0, y + 0.0});
    }
    // NaN and infinite numbers are turned away before the cache is searched or a mask rendered.
    if (!std::all_of(key.begin(), key.end(), [](double value) { return std::isfinite(value); }))
        return false;
    const CoverageMask* mask = shapes_.Find(shapeKey_);
    if (!mask) {
        // A copy, because the path may be a geometry's own outline, which must stay where it is
        // for later drawing.
        agg::path_storage moved = path;
        moved.translate_all_paths(dx, dy);
        const agg::trans_affine identity;
        std::optional<CoverageMask> made = stroke ? PixelCanvas::StrokeCoverage(moved, identity, *stroke)
                                                  : PixelCanvas::FillCoverage(moved, identity, evenOdd);
        if (!made)
            return false;
        mask = &shapes_.Keep(shapeKey_, std::move(*made));
    }
    canvas_.BlendCoverage(*mask, int(anchorX), int(anchorY), color);
    return true;
}

void WindowRenderTarget::DrawBitmap(ID2D1Bitmap* bitmap, const d2d::RectF& dest, float opacity,
                                    d2d::Interpolation mode, const d2d::RectF* sourceRect)
{
    auto* ours = dynamic_cast<Bitmap*>(bitmap);
    if (!ours)
        return;
    const d2d::SizeF size = ours->GetSize();
    const d2d::RectF source = sourceRect ? *sourceRect : d2d::RectF{0, 0, size.width, size.height};
    // At its own size on whole pixels an image is copied, not resampled.
    int to[4];
    int from[4];
    const ImageView view = ours->View();
    // Needs equal sizes and a source inside the image: a 16 by 16 image drawn to 8, 8, 24, 24
    // qualifies. The order of the destination's edges is tested because DevicePixels sorts them
    // and would hide a reversed rectangle.
    if (DevicePixels(dest, 0, to) && WholePixel(source.left, from[0]) && WholePixel(source.top, from[1])
        && WholePixel(source.right, from[2]) && WholePixel(source.bottom, from[3]) && dest.left < dest.right
        && dest.top < dest.bottom && from[0] >= 0 && from[1] >= 0 && from[2] <= view.width && from[3] <= view.height
        && from[2] - from[0] == to[2] - to[0] && from[3] - from[1] == to[3] - to[1]) {
        canvas_.BlitImage(view, from[0], from[1], to[0], to[1], to[2] - to[0], to[3] - to[1], opacity);
        return;
    }
    canvas_.DrawImage(ours->View(), source, dest, Affine(), opacity, mode == d2d::Interpolation::Linear);
}

void WindowRenderTarget::DrawText(const char16_t* text, std::uint32_t length, IDWriteTextFormat* format,
                                  const d2d::RectF& rect, ID2D1SolidColorBrush* brush, bool clip)
{
    auto* ours = dynamic_cast<TextFormat*>(format);
    if (!ours || !brush || (!text && length > 0))
        return;
    // A layout made for this one call; Ref lets go of it on return.
    Ref<TextLayout> layout(new TextLayout(std::u16string(text ? text : u"", length), ours, rect.right - rect.left,
                                          rect.bottom - rect.top));
    if (clip)
        ClipToBox(rect);
    layout->Draw(canvas_, {rect.left, rect.top}, Affine(), BrushColor(brush), KeptGlyphs());
    // Cleared whether or not a clip was set, so it cannot reach later drawing. The stack of
    // axis-aligned clips is not touched.
    canvas_.SetClip(nullptr);
}

void WindowRenderTarget::DrawTextLayout(d2d::PointF origin, IDWriteTextLayout* layout, ID2D1SolidColorBrush* brush,
                                        bool clip)
{
    auto* ours = dynamic_cast<TextLayout*>(layout);
    if (!ours || !brush)
        return;
    d2d::TextMetrics metrics;
    // The clip is the layout's box, not the extent of its text, so text wider than the box is cut
    // at its edges.
    if (clip && ours->GetMetrics(&metrics))
        ClipToBox({origin.x, origin.y, origin.x + metrics.layoutWidth, origin.y + metrics.layoutHeight});
    ours->Draw(canvas_, origin, Affine(), BrushColor(brush), KeptGlyphs());
    canvas_.SetClip(nullptr);
}

void WindowRenderTarget::ClipToBox(const d2d::RectF& rect)
{
    const d2d::RectF bounds = DeviceBounds(rect);
    canvas_.SetClip(&bounds);
}

d2d::RectF WindowRenderTarget::DeviceBounds(const d2d::RectF& rect) const
{
    const agg::trans_affine m = Affine();
    double xs[4] = {rect.left, rect.right, rect.right, rect.left};
    double ys[4] = {rect.top, rect.top, rect.bottom, rect.bottom};
    // Starts inside out so that the first corner sets all four sides. All four corners are needed
    // because the transform may rotate: a 10 by 10 square turned by 45 degrees has bounds about
    // 14.14 wide.
    d2d::RectF bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 4; ++i) {
        m.transform(&xs[i], &ys[i]);
        bounds = {std::min(bounds.left, float(xs[i])), std::min(bounds.top, float(ys[i])),
                  std::max(bounds.right, float(xs[i])), std::max(bounds.bottom, float(ys[i]))};
    }
    return bounds;
}

const std::uint8_t* WindowRenderTarget::PixelData(std::uint32_t* stride) const
{
    if (stride)
        *stride = std::uint32_t(canvas_.Stride());
    // Null when the canvas has no width; the stride is written either way.
    return canvas_.Width() > 0 ? canvas_.Data() : nullptr;
}

}
