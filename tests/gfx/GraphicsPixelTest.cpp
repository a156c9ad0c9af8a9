/*
 * Draws with Graphics on small bitmaps and checks the pixels that result: which ones a shape
 * covers, how pens, brushes, clips and transforms act, and how alpha is stored. Shapes are mostly
 * drawn in black on white, so a scan for pixels that are not white gives their extent, and one
 * that is neither colour reveals anti-aliasing. Each drawing happens in its own scope, and the
 * bitmap is read after the Graphics has ended. The later tests compare straight and premultiplied
 * alpha, where rounding could change pixels that no drawing touched.
 */
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/StringFormat.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/PixelOps.h"
#include "platform/gfx/GraphicsPath.h"
#include "platform/gfx/LinearGradientBrush.h"
#include "platform/gfx/Pen.h"
#include "platform/gfx/SolidBrush.h"
#include "platform/gfx/TextureBrush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace graphics_pixel_test {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
// Arguments are alpha, red, green, blue, so this is opaque black, the same pixel as kBlack.
const gfx::Color kInk(255, 0, 0, 0);

gfx::Bitmap WhiteCanvas(int w = 40, int h = 40)
{
    gfx::Bitmap bitmap(w, h, gfx::PixelFormat::Argb32);
    bitmap.Fill(kWhite);
    return bitmap;
}

// Bounding box and count of pixels that are not white.
struct Coverage {
    // The bounds start inverted, beyond any canvas used here, so the first pixel found sets all
    // four. On an empty canvas they stay that way and count is 0. The partial count holds pixels
    // that are neither white nor black.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0, partial = 0;
};

// Right and bottom are the last covered pixels, not one past them.
Coverage Covered(const gfx::Bitmap& bitmap)
{
    Coverage c;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            uint32_t p = bitmap.GetPixel(x, y);
            if (p == kWhite)
                continue;
            if (p != kBlack)
                ++c.partial;
            ++c.count;
            c.left = std::min(c.left, x);
            c.top = std::min(c.top, y);
            c.right = std::max(c.right, x);
            c.bottom = std::max(c.bottom, y);
        }
    return c;
}

TEST(GraphicsPixelGrid, AliasedFillRectangleCoversExactlyItsPixels)
{
    struct Case {
        float x, y, w, h;
        int left, top, right, bottom;
    };
    // Expected bounds are inclusive: x 5 with width 10 ends at 14. In the last row the area from
    // 2.4 to 5.4 contains the whole numbers 3, 4 and 5, which are where the pixel centres lie.
    const Case cases[] = {
        {5, 6, 10, 3, 5, 6, 14, 8},
        {0, 0, 1, 1, 0, 0, 0, 0},
        {2.4f, 2.4f, 3, 3, 3, 3, 5, 5}, // pixel centres 3, 4 and 5 lie inside
    };
    for (const Case& c : cases) {
        gfx::Bitmap bitmap = WhiteCanvas();
        {
            gfx::Graphics g(bitmap);
            g.FillRectangle(gfx::SolidBrush(kInk), c.x, c.y, c.w, c.h);
        }
        Coverage got = Covered(bitmap);
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(got.left, c.left);
        EXPECT_EQ(got.top, c.top);
        EXPECT_EQ(got.right, c.right);
        EXPECT_EQ(got.bottom, c.bottom);
        // A full count together with the bounds rules out holes: the first case needs 10 times 3
        // pixels.
        EXPECT_EQ(got.count, (c.right - c.left + 1) * (c.bottom - c.top + 1));
        EXPECT_EQ(got.partial, 0);
    }
}

// Without smoothing a one-pixel line must fall on a single row or column, not spread in grey over
// two. A pen of width 0 still draws one pixel.
TEST(GraphicsPixelGrid, AliasedOnePixelLinesCoverOneRowOrColumn)
{
    gfx::Bitmap bitmap = WhiteCanvas();
    {
        gfx::Graphics g(bitmap);
        g.DrawLine(gfx::Pen(kInk, 1), 3, 7, 20, 7);
    }
    Coverage row = Covered(bitmap);
    EXPECT_EQ(row.top, 7);
    EXPECT_EQ(row.bottom, 7);
    EXPECT_EQ(row.left, 3);
    EXPECT_EQ(row.partial, 0);

    bitmap = WhiteCanvas();
    {
        gfx::Graphics g(bitmap);
        g.DrawLine(gfx::Pen(kInk, 0), 9, 2, 9, 30); // hairline
    }
    Coverage column = Covered(bitmap);
    EXPECT_EQ(column.left, 9);
    EXPECT_EQ(column.right, 9);
    EXPECT_EQ(column.top, 2);
    EXPECT_EQ(column.partial, 0);
}

TEST(GraphicsPixelGrid, AliasedRectangleOutlineIsOnePixelLargerThanFill)
{
    gfx::Bitmap bitmap = WhiteCanvas();
    {
        gfx::Graphics g(bitmap);
        // The outline reaches pixel 20, where a fill of the same size would stop at 19. That makes
        // a ring of 11 by 11 less 9 by 9, or 40 pixels.
        g.DrawRectangle(gfx::Pen(kInk, 1), 10, 10, 10, 10);
    }
    Coverage got = Covered(bitmap);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.top, 10);
    EXPECT_EQ(got.right, 20);
    EXPECT_EQ(got.bottom, 20);
    EXPECT_EQ(got.count, 4 * 10);
    EXPECT_EQ(bitmap.GetPixel(15, 15), kWhite);
}

// The slanted line and the circle cross pixels partially, so they tell the modes apart: without
// smoothing each pixel is black or white, with it many are in between.
TEST(GraphicsPixelGrid, SmoothingTurnsAntiAliasingOn)
{
    for (auto mode : {gfx::SmoothingMode::None, gfx::SmoothingMode::AntiAlias}) {
        gfx::Bitmap bitmap = WhiteCanvas();
        {
            gfx::Graphics g(bitmap);
            g.SetSmoothingMode(mode);
            g.DrawLine(gfx::Pen(kInk, 1), 2, 3, 35, 20);
            g.FillEllipse(gfx::SolidBrush(kInk), 5, 22, 15, 15);
        }
        Coverage got = Covered(bitmap);
        EXPECT_GT(got.count, 0);
        if (mode == gfx::SmoothingMode::None)
            EXPECT_EQ(got.partial, 0);
        else
            EXPECT_GT(got.partial, 10);
    }
}

// Runs of ink along row 5 of a horizontal line: lengths of alternating on
// and off stretches, starting with "on".
std::vector<int> Runs(const gfx::Bitmap& bitmap, int y, int from, int to)
{
    std::vector<int> runs;
    // Starting with ink assumed means a white first pixel gives a first run of 0, so the even
    // places are ink in every case. Two black pixels, one white and one black give 2, 1, 1.
    bool on = true;
    int length = 0;
    for (int x = from; x < to; ++x) {
        bool ink = bitmap.GetPixel(x, y) != kWhite;
        if (ink == on) {
            ++length;
            continue;
        }
        runs.push_back(length);
        on = ink;
        // The pixel that ends one run is the first of the next.
        length = 1;
    }
    // The last run is cut off by the end of the range, so its length may be short.
    runs.push_back(length);
    return runs;
}

TEST(GraphicsPens, DashStylesStartWithADashAndRepeatInPenWidths)
{
    struct Case {
        gfx::DashStyle style;
        float width;
        std::vector<int> runs;
    };
    // Lengths are multiples of the pen width: a dash is 3 and a gap 1, so width 2 turns 3, 1 into
    // 6, 2.
    const Case cases[] = {
        {gfx::DashStyle::Dash, 1, {3, 1, 3, 1, 3, 1}},
        {gfx::DashStyle::Dot, 1, {1, 1, 1, 1, 1, 1}},
        {gfx::DashStyle::DashDot, 1, {3, 1, 1, 1, 3, 1}},
        {gfx::DashStyle::DashDotDot, 1, {3, 1, 1, 1, 1, 1, 3, 1}},
        {gfx::DashStyle::Dash, 2, {6, 2, 6, 2}},
    };
    for (const Case& c : cases) {
        gfx::Bitmap bitmap = WhiteCanvas(60, 10);
        gfx::Pen pen(kInk, c.width);
        pen.SetDashStyle(c.style);
        {
            gfx::Graphics g(bitmap);
            g.DrawLine(pen, 0, 5, 60, 5);
        }
        std::vector<int> runs = Runs(bitmap, 5, 0, 60);
        // Cuts off the repeats that are not compared. Had there been fewer runs than expected, the
        // zeros added here would fail the comparison.
        runs.resize(c.runs.size());
        EXPECT_EQ(runs, c.runs) << int(c.style) << " width " << c.width;
    }
}

TEST(GraphicsPens, CustomDashArrayStaysOnThePen)
{
    gfx::Pen pen(kInk, 1);
    // The pattern is 27 pixels long, so the expected list goes on with 6, 2 to show that it
    // repeats. Two lines with one pen show that the second starts the pattern afresh and that
    // drawing does not use it up.
    pen.SetDashPattern({6, 2, 10, 3, 2, 4});
    gfx::Bitmap bitmap = WhiteCanvas(60, 10);
    {
        gfx::Graphics g(bitmap);
        g.DrawLine(pen, 0, 2, 60, 2);
        g.DrawLine(pen, 0, 6, 60, 6);
    }
    std::vector<int> expected = {6, 2, 10, 3, 2, 4, 6, 2};
    for (int y : {2, 6}) {
        std::vector<int> runs = Runs(bitmap, y, 0, 60);
        runs.resize(expected.size());
        EXPECT_EQ(runs, expected);
    }
    // Setting a pattern also switches the pen's style.
    EXPECT_EQ(pen.GetDashStyle(), gfx::DashStyle::Custom);
}

TEST(GraphicsTransforms, RotationAboutAPointAndTranslation)
{
    // Rotate 90 degrees about (50, 50): (60, 50) goes to (50, 60).
    gfx::Matrix m;
    // Each call is put in front of the earlier ones, so a point meets the last call first: (60,
    // 50) moves to (10, 0), turns to (0, 10) and moves back to (50, 60). The small tolerance is
    // for the sine and cosine.
    m.Translate(50, 50);
    m.Rotate(90);
    m.Translate(-50, -50);
    gfx::PointF p = m.TransformPoint({60, 50});
    EXPECT_NEAR(p.x, 50, 1e-4);
    EXPECT_NEAR(p.y, 60, 1e-4);

    gfx::Bitmap bitmap = WhiteCanvas();
    {
        gfx::Graphics g(bitmap);
        g.TranslateTransform(5, 0);
        g.FillRectangle(gfx::SolidBrush(kInk), 0, 0, 2, 2);
    }
    Coverage got = Covered(bitmap);
    EXPECT_EQ(got.left, 5);
    EXPECT_EQ(got.right, 6);
}

// The same two steps in both orders. Scaling first gives 1 * 2 + 10 = 12, while appending the
// scale gives (1 + 10) * 2 = 22.
TEST(GraphicsTransforms, PrependAppliesBeforeTheExistingTransform)
{
    gfx::Matrix prepend;
    prepend.Translate(10, 0);
    prepend.Scale(2, 2); // prepended: scale first, then translate
    gfx::PointF a = prepend.TransformPoint({1, 1});
    EXPECT_FLOAT_EQ(a.x, 12);
    gfx::Matrix append;
    append.Translate(10, 0);
    append.Scale(2, 2, gfx::MatrixOrder::Append);
    gfx::PointF b = append.TransformPoint({1, 1});
    EXPECT_FLOAT_EQ(b.x, 22);
}

TEST(GraphicsClip, ClipKeepsDrawingInsideTheRectangle)
{
    gfx::Bitmap bitmap = WhiteCanvas();
    {
        gfx::Graphics g(bitmap);
        // The fill covers the whole canvas, so the clip alone decides the result: five pixels from
        // 10 on, ending at 14.
        g.SetClip({10, 10, 5, 5});
        g.FillRectangle(gfx::SolidBrush(kInk), 0, 0, 40, 40);
    }
    Coverage got = Covered(bitmap);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.top, 10);
    EXPECT_EQ(got.right, 14);
    EXPECT_EQ(got.bottom, 14);
}

TEST(GraphicsPaths, ArcsJoinAndFillRules)
{
    // The arc's circle has its centre at (30, 20) and radius 10. It starts at (30, 10), just where
    // the line ends, and runs clockwise down to (30, 30). Closing the figure draws the diagonal
    // back to (10, 10), which makes a triangle with a half circle on its right.
    gfx::GraphicsPath path;
    path.AddLine(10, 10, 30, 10);
    path.AddArc(20, 10, 20, 20, 270, 180); // right half circle, from its top
    path.CloseFigure();
    gfx::Bitmap bitmap = WhiteCanvas();
    {
        gfx::Graphics g(bitmap);
        g.FillPath(gfx::SolidBrush(kInk), path);
    }
    EXPECT_EQ(bitmap.GetPixel(37, 20), kBlack); // inside the half circle
    EXPECT_EQ(bitmap.GetPixel(15, 12), kBlack); // inside the joined triangle
    EXPECT_EQ(bitmap.GetPixel(5, 20), kWhite);

    // Two nested squares: alternate leaves a hole, winding does not.
    for (auto mode : {gfx::FillMode::Alternate, gfx::FillMode::Winding}) {
        // Both squares run in the same direction, so a point in the inner one has winding number
        // 2: not zero, hence filled, but even, hence a hole under the alternate rule.
        gfx::GraphicsPath squares(mode);
        squares.AddRectangle({0, 0, 30, 30});
        squares.AddRectangle({10, 10, 10, 10});
        gfx::Bitmap b = WhiteCanvas();
        {
            gfx::Graphics g(b);
            g.FillPath(gfx::SolidBrush(kInk), squares);
        }
        EXPECT_EQ(b.GetPixel(15, 15), mode == gfx::FillMode::Alternate ? kWhite : kBlack);
        EXPECT_EQ(b.GetPixel(5, 5), kBlack);
    }
}

TEST(GraphicsBrushes, GradientAndTexture)
{
    gfx::Bitmap bitmap = WhiteCanvas(100, 4);
    {
        gfx::Graphics g(bitmap);
        // Red climbs from 0 to 255 over 100 pixels, about 2.5 a pixel, so column 50 is near 128.
        // The limits near the ends leave room for sampling at the pixel centre.
        auto brush = gfx::LinearGradientBrush::Horizontal({0, 0, 100, 4}, gfx::Color(255, 0, 0, 0), gfx::Color(255, 255, 0, 0));
        g.FillRectangle(brush, 0, 0, 100, 4);
    }
    EXPECT_LT(gfx::Color(bitmap.GetPixel(2, 1)).R(), 20);
    EXPECT_GT(gfx::Color(bitmap.GetPixel(97, 1)).R(), 235);
    EXPECT_NEAR(gfx::Color(bitmap.GetPixel(50, 1)).R(), 128, 4);

    // Four different colours, so a tile that is shifted, mirrored or blended at its edges differs
    // from the modulo lookup below.
    gfx::Bitmap tile(2, 2, gfx::PixelFormat::Rgb24);
    tile.SetPixel(0, 0, 0xFFFF0000u);
    tile.SetPixel(1, 0, 0xFF00FF00u);
    tile.SetPixel(0, 1, 0xFF0000FFu);
    tile.SetPixel(1, 1, 0xFF000000u);
    gfx::Bitmap target = WhiteCanvas(8, 8);
    {
        gfx::Graphics g(target);
        g.FillRectangle(gfx::TextureBrush(tile), 0, 0, 8, 8);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(target.GetPixel(x, y), tile.GetPixel(x % 2, y % 2)) << x << "," << y;
}

TEST(GraphicsImages, UnscaledDrawIsPixelExactAndLargerImagesAreCropped)
{
    gfx::Bitmap image(30, 30, gfx::PixelFormat::Rgb24);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            image.SetPixel(x, y, 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 8));
    gfx::Bitmap target = WhiteCanvas();
    {
        gfx::Graphics g(target);
        // Source and destination have the same size, so nothing is scaled and each pixel must be
        // copied unchanged. Everything outside the square has to remain white.
        g.DrawImage(image, {5, 5, 10, 10}, {0, 0, 10, 10}); // a larger image shows its top-left part
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= 5 && x < 15 && y >= 5 && y < 15;
            ASSERT_EQ(target.GetPixel(x, y), inside ? image.GetPixel(x - 5, y - 5) : kWhite) << x << "," << y;
        }
}

TEST(GraphicsImages, OpacityAndStretch)
{
    gfx::Bitmap image(2, 2, gfx::PixelFormat::Rgb24);
    image.Fill(0xFF000000u);
    gfx::Bitmap target = WhiteCanvas(20, 20);
    gfx::ImageAttributes half;
    // Black at half strength over white gives about 128.
    half.SetAlphaScale(0.5f);
    {
        gfx::Graphics g(target);
        g.DrawImage(image, {0, 0, 2, 2}, {0, 0, 2, 2}, &half);
        // The stretched image ends at pixel 17. That last pixel must be fully black, so sampling
        // may not mix in anything from beyond the image's edge.
        g.DrawImage(image, gfx::RectF{10, 10, 8, 8});
    }
    EXPECT_NEAR(gfx::Color(target.GetPixel(1, 1)).R(), 128, 2);
    EXPECT_EQ(target.GetPixel(14, 14), kBlack);
    EXPECT_EQ(target.GetPixel(17, 17), kBlack);
    EXPECT_EQ(target.GetPixel(18, 18), kWhite);
}

TEST(BitmapAlpha, DrawingKeepsUntouchedStraightPixelsExact)
{
    gfx::Bitmap bitmap(4, 1, gfx::PixelFormat::Argb32);
    // Red 200 at alpha 10 premultiplies to 8, and 8 * 255 / 10 gives 204 on the way back. The
    // exact value survives only if untouched pixels keep their original.
    bitmap.SetPixel(0, 0, 0x0AC81E64u); // alpha 10: lossy when premultiplied
    bitmap.SetPixel(1, 0, 0x80FF8040u);
    {
        gfx::Graphics g(bitmap);
        g.FillRectangle(gfx::SolidBrush(gfx::Color(255, 1, 2, 3)), 3, 0, 1, 1);
    }
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0x0AC81E64u);
    EXPECT_EQ(bitmap.GetPixel(1, 0), 0x80FF8040u);
    EXPECT_EQ(bitmap.GetPixel(3, 0), 0xFF010203u);

    // A translucent straight pixel drawn as a source keeps its colour.
    gfx::Bitmap source(1, 1, gfx::PixelFormat::Argb32);
    // Drawn onto a transparent target, half-transparent red has to keep red at 255. Storing the
    // premultiplied value would give 128.
    source.SetPixel(0, 0, 0x80FF0000u);
    gfx::Bitmap target(1, 1, gfx::PixelFormat::Argb32);
    {
        gfx::Graphics g(target);
        g.DrawImage(source, 0, 0);
    }
    gfx::Color c(target.GetPixel(0, 0));
    EXPECT_NEAR(c.A(), 128, 1);
    EXPECT_EQ(c.R(), 255);
    EXPECT_EQ(c.G(), 0);
}

// A new bitmap starts as transparent black. The half-transparent fill must be stored as 80FF0000,
// not in its premultiplied form 80800000, and areas without drawing must stay 0.
TEST(BitmapAlpha, DrawingOnAClearBitmapGivesStraightPixels)
{
    gfx::Bitmap bitmap(100, 50, gfx::PixelFormat::Argb32);
    {
        gfx::Graphics g(bitmap);
        g.FillRectangle(gfx::SolidBrush(gfx::Color(128, 255, 0, 0)), 10, 10, 20, 20);
        g.FillRectangle(gfx::SolidBrush(gfx::Color(255, 0, 0, 255)), 50, 10, 20, 20);
    }
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0u);
    EXPECT_EQ(bitmap.GetPixel(35, 15), 0u);
    EXPECT_EQ(bitmap.GetPixel(15, 15), 0x80FF0000u);
    EXPECT_EQ(bitmap.GetPixel(55, 15), 0xFF0000FFu);
}

// Drawing readies only the tiles it reaches: every kind of call must leave
// exactly the pixels it leaves when the whole bitmap was readied first.
struct AreaDrawCase {
    const char* name;
    // A plain function pointer: the lambdas in the table capture nothing, so they convert to it.
    void (*draw)(gfx::Graphics& g);
};

enum class Ground { Mixed, Opaque, Clear };

// Mixed: opaque at the left and translucent elsewhere, so that tiles of both
// kinds are reached; Opaque throughout, set pixel by pixel; Clear:
// transparent black with opaque specks, as a fresh bitmap drawn on is.
gfx::Bitmap Noise(Ground ground)
{
    gfx::Bitmap bitmap(300, 200, gfx::PixelFormat::Argb32);
    bitmap.Fill(0xFF000000u);
    // A fixed start value makes every call with the same ground return the same pixels, which the
    // comparison of two bitmaps relies on. The multiplication is meant to wrap at 32 bits.
    uint32_t state = 12345;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            state = state * 1664525u + 1013904223u;
            uint32_t pixel = ground == Ground::Opaque || x < 128 ? (state | 0xFF000000u) : state;
            // About one pixel in seven becomes an opaque speck.
            if (ground == Ground::Clear)
                pixel = state % 7 == 0 ? (state | 0xFF000000u) : 0u;
            bitmap.SetPixel(x, y, pixel);
        }
    return bitmap;
}

// A partly transparent colour, so glyph edges and bodies both blend with the ground. It is a named
// function only because its setup is longer than the other entries.
void Text(gfx::Graphics& g)
{
    gfx::Font font(L"宋体", 14);
    gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
    g.DrawString(L"Area 区域", font, {100, 60, 120, 40}, format, gfx::SolidBrush(gfx::Color(200, 10, 20, 30)));
}

TEST(BitmapAlpha, AreaDrawingLeavesThePixelsOfAWholeBitmapDrawing)
{
    // The shapes differ in how their reach is found: whole or fractional edges, rotation, a clip,
    // a stroke's width, an image, glyphs. Clearing to transparent inside a clip removes pixels
    // instead of adding any. An area judged too small would show as pixels blended wrongly at its
    // border.
    const AreaDrawCase cases[] = {
        {"aliased fill", [](gfx::Graphics& g) {
             g.FillRectangle(gfx::SolidBrush(gfx::Color(128, 255, 0, 0)), 60, 50, 100, 30);
         }},
        {"smooth ellipse", [](gfx::Graphics& g) {
             g.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
             g.FillEllipse(gfx::SolidBrush(gfx::Color(90, 0, 0, 255)), 120.3f, 70.6f, 70, 50);
         }},
        {"opaque fill, rotated and clipped", [](gfx::Graphics& g) {
             g.RotateTransform(15);
             g.SetClip({80, 40, 120, 90});
             g.FillRectangle(gfx::SolidBrush(gfx::Color(255, 30, 60, 90)), 70.4f, 30.7f, 110, 60);
         }},
        {"opaque smooth fill", [](gfx::Graphics& g) {
             g.SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
             g.FillEllipse(gfx::SolidBrush(gfx::Color(255, 200, 100, 0)), 40.5f, 30.2f, 90, 70);
         }},
        {"rotated stroke", [](gfx::Graphics& g) {
             g.RotateTransform(20);
             g.DrawLine(gfx::Pen(gfx::Color(255, 0, 255, 0), 5), 50, 10, 250, 90);
         }},
        {"clear in a clip", [](gfx::Graphics& g) {
             g.SetClip({130, 20, 40, 150});
             g.Clear(gfx::Color(0, 0, 0, 0));
         }},
        {"image", [](gfx::Graphics& g) {
             gfx::Bitmap image = Noise(Ground::Mixed);
             g.DrawImage(image, {150, 100, 60, 40}, {0, 0, 300, 200}, nullptr);
         }},
        {"text", Text},
    };
    for (const AreaDrawCase& c : cases) {
        for (Ground ground : {Ground::Mixed, Ground::Opaque, Ground::Clear}) {
            // Two equal grounds, one for each way of drawing.
            gfx::Bitmap whole = Noise(ground);
            gfx::Bitmap area = Noise(ground);
            {
                gfx::Graphics g(whole);
                // Asking for the context readies the whole bitmap before anything is drawn. The
                // second session below omits this call, which is the only difference between the
                // two.
                ASSERT_TRUE(g.Context());
                c.draw(g);
            }
            {
                gfx::Graphics g(area);
                c.draw(g);
            }
            bool same = true;
            // Stops at the first row that differs, since one is enough to fail.
            for (int y = 0; y < whole.Height() && same; ++y)
                same = std::equal(whole.Row(y), whole.Row(y) + whole.Width(), area.Row(y));
            EXPECT_TRUE(same) << c.name << " on ground " << int(ground);
        }
    }
}

// A drawing session skips premultiplying a bitmap it knows to hold only
// opaque and transparent black pixels. Translucent pixels written through
// Row, or left by an earlier session's drawing, must end that knowledge:
// half-transparent blue over half-transparent red blends to straight
// (192, 85, 0, 170) either way.
TEST(BitmapAlpha, TranslucentPixelsFromRowsOrAnEarlierSessionAreBlendedAsTheyAre)
{
    const gfx::SolidBrush red(gfx::Color(128, 255, 0, 0));
    const gfx::SolidBrush blue(gfx::Color(128, 0, 0, 255));
    // Each entry leaves the bitmap filled with half-transparent red, by a different route. In the
    // second the Graphics ends with the function, so the blue fill happens in a new session.
    const struct {
        const char* name;
        void (*ground)(gfx::Bitmap& bitmap, const gfx::SolidBrush& red);
    } cases[] = {
        {"written through Row", [](gfx::Bitmap& bitmap, const gfx::SolidBrush&) {
             for (int y = 0; y < bitmap.Height(); ++y)
                 std::fill_n(bitmap.Row(y), bitmap.Width(), 0x80FF0000u);
         }},
        {"drawn in an earlier session", [](gfx::Bitmap& bitmap, const gfx::SolidBrush& brush) {
             gfx::Graphics g(bitmap);
             g.FillRectangle(brush, 0, 0, float(bitmap.Width()), float(bitmap.Height()));
         }},
    };
    for (const auto& c : cases) {
        gfx::Bitmap bitmap(64, 48, gfx::PixelFormat::Argb32);
        c.ground(bitmap, red);
        {
            gfx::Graphics g(bitmap);
            g.FillRectangle(blue, 10, 10, 30, 20);
        }
        // The combined alpha is 128 + 128 * 127 / 255, about 192. The red that shows through is
        // about 64 premultiplied, and 64 * 255 / 192 gives 85. Blue is 128 * 255 / 192 = 170.
        const gfx::Color blended(bitmap.GetPixel(20, 20));
        EXPECT_NEAR(blended.A(), 192, 2) << c.name;
        EXPECT_NEAR(blended.R(), 85, 2) << c.name;
        EXPECT_EQ(blended.G(), 0) << c.name;
        EXPECT_NEAR(blended.B(), 170, 2) << c.name;
        // Outside the blue rectangle the red ground has to be exact, not merely close.
        EXPECT_EQ(bitmap.GetPixel(5, 5), 0x80FF0000u) << c.name;
    }
}

// The vectorised loops give what the per-pixel formula gives: every channel
// value under every alpha, premultiplied and back.
TEST(BitmapAlpha, PremultiplyAndRestoreAreExactForEveryChannelAndAlpha)
{
    // All 65536 pairs of alpha and channel, at index alpha * 256 + channel. Green runs against red
    // and blue is scattered, so a mix-up between channels shows.
    std::vector<uint32_t> straight;
    for (uint32_t alpha = 0; alpha < 256; ++alpha)
        for (uint32_t channel = 0; channel < 256; ++channel)
            straight.push_back(alpha << 24 | channel << 16 | (255 - channel) << 8 | (channel * 7 & 0xFF));
    std::vector<uint32_t> premultiplied(straight.size());
    gfx::pixels::CopyPremultiplied(straight.data(), premultiplied.data(), straight.size());
    // Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 10 is 2127 /
    // 255, giving 8.
    auto scaled = [](uint32_t c, uint32_t a) { return (c * a + 127) / 255; };
    for (size_t i = 0; i < straight.size(); ++i) {
        const uint32_t p = straight[i];
        const uint32_t a = p >> 24;
        const uint32_t expected = a << 24 | scaled(p >> 16 & 0xFF, a) << 16 | scaled(p >> 8 & 0xFF, a) << 8
            | scaled(p & 0xFF, a);
        ASSERT_EQ(premultiplied[i], expected) << std::hex << p;
    }
    // Untouched pixels come back exactly; a drawn one is unpremultiplied.
    std::vector<uint32_t> drawn = premultiplied;
    // Stands for a pixel that was drawn on: it no longer equals what its straight original
    // premultiplies to. Its red of 64 at alpha 128 becomes 127.5, rounded up to 128.
    drawn[1000] = 0x80400000u;
    // The straight pixels are passed as a reference because many cannot be computed back. At alpha
    // 0 every colour premultiplies to 0, yet the original colour is expected here.
    gfx::pixels::RestoreStraight(drawn.data(), straight.data(), drawn.size());
    for (size_t i = 0; i < straight.size(); ++i)
        ASSERT_EQ(drawn[i], i == 1000 ? 0x80800000u : straight[i]) << i;
}

}
