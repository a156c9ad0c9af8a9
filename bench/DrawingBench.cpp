// The gfx drawing layer against raw Cairo and Pango doing the same work:
// aliased rectangles, anti-aliased rounded paths and one-line text (goal:
// gfx within 1.1x of the raw calls); and the cost of a text-measure cache
// hit against an uncached measure; and a whole drawing session on a
// 1024 x 768 32-bit bitmap (ten rectangles), opaque, transparent and
// translucent, against the same calls on Cairo; and many small pictures
// blitted into a memory DC against pixman compositing them.
#include "canvas/draw/GDIDraw.h"
#include "model/CFontStyle.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/gfx/TextContext.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <iterator>
#include <pango/pangocairo.h>
#include <pixman.h>
#include <vector>

namespace {

// Coordinate keeps positions at or below 451, so a 50-pixel-wide shape ends at 501 at most and
// stays inside a 512-pixel bitmap.
constexpr int kSize = 512;
constexpr int kShapes = 100;

// Spreads shapes over the bitmap without random numbers, so both sides of a pair draw at the same
// places. The salt separates x from y: shape 12 with salt 1 gives 444 + 11 = 455, which wraps at
// 452 to 3.
float Coordinate(int i, int salt)
{
    return float((i * 37 + salt * 11) % (kSize - 60));
}

// Bitmap, graphics and brush are made before the loop, so just the fills and the flush are timed.
void BM_RectanglesGfx(benchmark::State& state)
{
    gfx::Bitmap bitmap(kSize, kSize, gfx::PixelFormat::Rgb24);
    gfx::Graphics g(bitmap);
    gfx::SolidBrush brush(gfx::Color(255, 40, 90, 200));
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i)
            g.FillRectangle(brush, Coordinate(i, 1), Coordinate(i, 2), 50, 30);
        // The flush is inside the timed loop so that drawing Cairo may have put off is paid for in
        // the same pass; the raw Cairo loop does the same.
        cairo_surface_flush(cairo_get_target(g.Context()));
    }
}
BENCHMARK(BM_RectanglesGfx);

void BM_RectanglesCairo(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    // Turns anti-aliasing off once for the context, to match the aliased rectangles of the gfx
    // side.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            cairo_set_source_rgba(cr, 40 / 255.0, 90 / 255.0, 200 / 255.0, 1);
            // The half pixel moves the edges onto pixel centres: a left edge of 11 becomes 11.5,
            // while the size stays 50 x 30.
            cairo_rectangle(cr, Coordinate(i, 1) + 0.5, Coordinate(i, 2) + 0.5, 50, 30);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_RectanglesCairo);

// Builds the box clockwise from four quarter arcs, each given by the bounding box of its full
// circle, a start angle and a sweep in degrees. The Reset comes first because the caller reuses
// one path for all its shapes.
void RoundedBox(gfx::GraphicsPath& path, float x, float y, float w, float h, float r)
{
    path.Reset();
    path.AddArc(x, y, 2 * r, 2 * r, 180, 90);
    // The circle's box is 2r wide, so it starts 2r before the right edge: with x = 33, w = 50 and
    // r = 8 it runs from 67 to 83.
    path.AddArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
    path.AddArc(x + w - 2 * r, y + h - 2 * r, 2 * r, 2 * r, 0, 90);
    path.AddArc(x, y + h - 2 * r, 2 * r, 2 * r, 90, 90);
    // The last arc ends on the left side at y + h - r and the first began there at y + r, so
    // closing the figure supplies the left edge.
    path.CloseFigure();
}

void BM_RoundedPathsGfx(benchmark::State& state)
{
    gfx::Bitmap bitmap(kSize, kSize, gfx::PixelFormat::Rgb24);
    gfx::Graphics g(bitmap);
    // The Cairo counterpart sets no mode and so runs with Cairo's default anti-aliasing.
    g.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    gfx::SolidBrush brush(gfx::Color(255, 200, 60, 30));
    gfx::GraphicsPath path;
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            RoundedBox(path, Coordinate(i, 3), Coordinate(i, 4), 50, 40, 8);
            g.FillPath(brush, path);
        }
        cairo_surface_flush(cairo_get_target(g.Context()));
    }
}
BENCHMARK(BM_RoundedPathsGfx);

void BM_RoundedPathsCairo(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        for (int i = 0; i < kShapes; ++i) {
            double x = Coordinate(i, 3) + 0.5, y = Coordinate(i, 4) + 0.5, w = 50, h = 40, r = 8;
            cairo_new_path(cr);
            // cairo_arc takes a centre and radians where RoundedBox gives a bounding box and
            // degrees. This is the same top-left corner, 180 to 270 degrees. Each later arc is
            // joined to the one before by a straight line, which makes the sides.
            cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
            cairo_arc(cr, x + w - r, y + r, r, 1.5 * M_PI, 2 * M_PI);
            cairo_arc(cr, x + w - r, y + h - r, r, 0, 0.5 * M_PI);
            cairo_arc(cr, x + r, y + h - r, r, 0.5 * M_PI, M_PI);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 200 / 255.0, 60 / 255.0, 30 / 255.0, 1);
            cairo_fill(cr);
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_RoundedPathsCairo);

// Mixes Chinese, Latin letters and digits. BM_TextPango holds the same text as UTF-8, and the two
// must be changed together or the pair no longer compares equal work.
const wchar_t* kText = L"网站设计器 Web designer 123";

void BM_TextGfx(benchmark::State& state)
{
    gfx::Bitmap bitmap(kSize, 64, gfx::PixelFormat::Rgb24);
    gfx::Graphics g(bitmap);
    gfx::Font font(L"微软雅黑", 14);
    gfx::SolidBrush brush(gfx::Color(255, 0, 0, 0));
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    // Keeps the text on one line, as the Pango layout is, which has no width set.
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    for (auto _ : state) {
        g.DrawString(kText, font, {2, 2, kSize - 4, 40}, format, brush);
        cairo_surface_flush(cairo_get_target(g.Context()));
    }
}
BENCHMARK(BM_TextGfx);

void BM_TextPango(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, 64);
    cairo_t* cr = cairo_create(surface);
    gfx::Font font(L"微软雅黑", 14);
    const char* utf8 = "网站设计器 Web designer 123";
    for (auto _ : state) {
        // A new layout on each pass means the text is laid out again every time instead of being
        // kept from the pass before. Context and font description come from gfx, so both sides ask
        // for the same font.
        PangoLayout* layout = pango_layout_new(gfx::TextContext::ForThread());
        pango_layout_set_font_description(layout, font.Description());
        pango_layout_set_text(layout, utf8, -1);
        // cairo_clip can only narrow the clip, so the save and restore pair puts the full surface
        // back after each pass.
        cairo_save(cr);
        cairo_rectangle(cr, 2, 2, kSize - 4, 40);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Has to follow cairo_clip, which clears the path and with it the current point.
        cairo_move_to(cr, 2, 2);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        // The loop owns the layout; without this each pass would leak one.
        g_object_unref(layout);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_TextPango);

constexpr int kSessionWidth = 1024;
constexpr int kSessionHeight = 768;
constexpr int kSessionRects = 10;

// Leaves 80 pixels free at the far side: for a limit of 1024 the result is 0 to 943, so a 60-wide
// rectangle ends at 1003 at most. Example: i = 10, salt 1 gives 970 + 31 = 1001, which wraps at
// 944 to 57.
float SessionCoordinate(int i, int salt, int limit)
{
    return float((i * 97 + salt * 31) % (limit - 80));
}

// The bitmap under the session: opaque, as a page drawn into a 32-bit
// bitmap is; transparent, as a new bitmap is; or translucent white, as a
// shadow or a faded layer is.
constexpr uint32_t kSessionFills[] = {0xFFFFFFFFu, 0x00000000u, 0x80FFFFFFu};

// The benchmark argument is an index into kSessionFills and must stay within it; SessionArgs
// registers just the valid ones.
gfx::Bitmap SessionBitmap(const benchmark::State& state)
{
    gfx::Bitmap bitmap(kSessionWidth, kSessionHeight, gfx::PixelFormat::Argb32);
    bitmap.Fill(kSessionFills[state.range(0)]);
    return bitmap;
}

// Cairo draws on premultiplied pixels: the same picture in its own form.
std::vector<uint32_t> PremultipliedPixels(const gfx::Bitmap& bitmap)
{
    std::vector<uint32_t> pixels(size_t(kSessionWidth) * kSessionHeight);
    for (int y = 0; y < kSessionHeight; ++y)
        for (int x = 0; x < kSessionWidth; ++x) {
            const uint32_t argb = bitmap.Row(y)[x];
            const uint32_t a = argb >> 24;
            // Adding 127 rounds to the nearest value. For the fill 0x80FFFFFF, (255 * 128 + 127) /
            // 255 is 128, so the pixel becomes 0x80808080; with alpha 0 every channel becomes 0.
            const auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
            pixels[size_t(y) * kSessionWidth + x] = (a << 24) | (scale((argb >> 16) & 0xFF) << 16)
                | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
        }
    return pixels;
}

// Takes its range from the array, so a new fill adds a run to both session benchmarks.
void SessionArgs(benchmark::internal::Benchmark* b)
{
    b->ArgName("fill");
    for (int fill = 0; fill < int(std::size(kSessionFills)); ++fill)
        b->Arg(fill);
}

void BM_SessionGfx(benchmark::State& state)
{
    gfx::Bitmap bitmap = SessionBitmap(state);
    gfx::SolidBrush brush(gfx::Color(255, 40, 90, 200));
    for (auto _ : state) {
        // Made inside the loop, so that starting and ending a session on the bitmap are timed
        // along with the ten rectangles. The bitmap is not refilled between passes; the same
        // opaque rectangles land on the same places.
        gfx::Graphics g(bitmap);
        for (int i = 0; i < kSessionRects; ++i)
            g.FillRectangle(brush, SessionCoordinate(i, 1, kSessionWidth), SessionCoordinate(i, 2, kSessionHeight), 60, 40);
    }
}
BENCHMARK(BM_SessionGfx)->Apply(SessionArgs);

void BM_SessionCairo(benchmark::State& state)
{
    // The conversion happens once, outside the timing.
    std::vector<uint32_t> pixels = PremultipliedPixels(SessionBitmap(state));
    for (auto _ : state) {
        // The surface draws straight into the vector's memory without copying it, so the vector
        // must outlive the surface and must not be resized meanwhile.
        cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
            CAIRO_FORMAT_ARGB32, kSessionWidth, kSessionHeight, kSessionWidth * 4);
        cairo_t* cr = cairo_create(surface);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        for (int i = 0; i < kSessionRects; ++i) {
            cairo_set_source_rgba(cr, 40 / 255.0, 90 / 255.0, 200 / 255.0, 1);
            cairo_rectangle(cr, SessionCoordinate(i, 1, kSessionWidth) + 0.5, SessionCoordinate(i, 2, kSessionHeight) + 0.5, 60, 40);
            cairo_fill(cr);
        }
        cairo_destroy(cr);
        // Ends Cairo's use of the pixel memory before the surface reference is dropped.
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
}
BENCHMARK(BM_SessionCairo)->Apply(SessionArgs);

// Many small translucent pictures, as every box's shadow is, blitted into
// a memory DC's bitmap through gfx against pixman compositing the same
// pictures with their images made once: the floor of a blit.
constexpr int kPictureWidth = 41;
// At the largest coordinates, 943 and 687, a 41 x 32 picture ends at 984 and 719, so no blit is
// clipped by the target.
constexpr int kPictureHeight = 32;
constexpr int kPictureBlits = 1000;

// Alpha runs from 20 to 219 and is never 0 or 255, so no pixel can be skipped or simply copied. At
// (40, 31) it is (200 + 93) % 200 + 20 = 113.
gfx::Bitmap TranslucentPicture()
{
    gfx::Bitmap picture(kPictureWidth, kPictureHeight, gfx::PixelFormat::Argb32);
    for (int y = 0; y < kPictureHeight; ++y)
        for (int x = 0; x < kPictureWidth; ++x)
            picture.SetPixel(x, y, uint32_t((x * 5 + y * 3) % 200 + 20) << 24 | 0x202830u);
    return picture;
}

void BM_PictureBlitsGfx(benchmark::State& state)
{
    gfx::Bitmap target(kSessionWidth, kSessionHeight, gfx::PixelFormat::Rgb24);
    target.Fill(0xFFFFFFFFu);
    const gfx::Bitmap picture = TranslucentPicture();
    gfx::MemoryDC dc;
    // The bitmap is selected before the Graphics is made on the DC. Bitmap and DC are declared
    // first, so both outlive the Graphics.
    dc.SelectBitmap(&target);
    gfx::Graphics g(dc);
    for (auto _ : state)
        for (int i = 0; i < kPictureBlits; ++i)
            g.BlitImage(picture, SessionCoordinate(i, 1, kSessionWidth), SessionCoordinate(i, 2, kSessionHeight));
    // Counts single blits, so both benchmarks report a rate per picture.
    state.SetItemsProcessed(state.iterations() * kPictureBlits);
}
BENCHMARK(BM_PictureBlitsGfx);

void BM_PictureBlitsPixman(benchmark::State& state)
{
    std::vector<uint32_t> pixels(size_t(kSessionWidth) * kSessionHeight, 0xFFFFFFFFu);
    // pixman uses the vector's memory in place and does not own it. The x8 format ignores the top
    // byte, which suits an opaque target.
    pixman_image_t* target = pixman_image_create_bits(PIXMAN_x8r8g8b8, kSessionWidth, kSessionHeight, pixels.data(),
        kSessionWidth * 4);
    const gfx::Bitmap picture = TranslucentPicture();
    cairo_surface_t* source = picture.SourceSurface();
    // A view onto the surface's own pixels, made once and not copied, so the picture must live as
    // long as the view. The stride is asked of the surface and is in bytes, as pixman expects.
    pixman_image_t* view = pixman_image_create_bits(PIXMAN_a8r8g8b8, kPictureWidth, kPictureHeight,
        reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source)), cairo_image_surface_get_stride(source));
    for (auto _ : state)
        for (int i = 0; i < kPictureBlits; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, view, nullptr, target, 0, 0, 0, 0,
                int(SessionCoordinate(i, 1, kSessionWidth)), int(SessionCoordinate(i, 2, kSessionHeight)),
                kPictureWidth, kPictureHeight);
    state.SetItemsProcessed(state.iterations() * kPictureBlits);
    pixman_image_unref(view);
    pixman_image_unref(target);
}
BENCHMARK(BM_PictureBlitsPixman);

// A measure-cache hit against measuring the same text with Pango.
void BM_MeasureCacheHit(benchmark::State& state)
{
    GDIDraw draw;
    CFontStyle font;
    font.size = 14;
    float size[2];
    // Fills the cache before timing starts, so the first timed call is already a hit.
    draw.MeasureText(L"字", &font, size, true);
    for (auto _ : state) {
        draw.MeasureText(L"字", &font, size, true);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_MeasureCacheHit);

void BM_MeasureUncachedPango(benchmark::State& state)
{
    GDIDraw draw;
    CFontStyle font;
    font.size = 14;
    float size[2];
    for (auto _ : state) {
        // Same text and font as in BM_MeasureCacheHit; the last argument is what differs, and no
        // warm-up call is needed.
        draw.MeasureText(L"字", &font, size, false);
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_MeasureUncachedPango);

}
