/*
 * Draws through GDI-style device contexts onto small bitmaps and reads single pixels back, to pin
 * down which pixels each call covers. Most tests select a bitmap into a MemoryDC, draw, and
 * release it before looking at the result, either by selecting null or by ending the scope of the
 * DC. The last one wraps a plain cairo context instead, and another runs Graphics on top of a DC
 * to see that both share one coordinate system.
 */
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/MemoryDC.h"
#include "platform/gfx/SolidBrush.h"

#include <gtest/gtest.h>

namespace dc_test {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Each pixel carries its own position, x in green and y in blue, so a copied pixel tells where it
// came from.
gfx::Bitmap Numbered(int w, int h)
{
    gfx::Bitmap bitmap(w, h, gfx::PixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap.SetPixel(x, y, 0xFF000000u | uint32_t(x) << 8 | uint32_t(y));
    return bitmap;
}

TEST(DeviceContext, GdiRectangleExcludesRightAndBottom)
{
    gfx::Bitmap bitmap(30, 30, gfx::PixelFormat::Rgb24);
    gfx::MemoryDC dc;
    dc.SelectBitmap(&bitmap);
    dc.FillSolidRect(0, 0, 30, 30, gfx::MakeColorRef(0, 0, 0));
    dc.SelectBrush({gfx::MakeColorRef(255, 255, 255)});
    dc.SelectPen({gfx::MakeColorRef(181, 181, 181), 1});
    // The outline runs along 10 and 19, and the brush fills 11 to 18. Pixel 20 keeps the black
    // background.
    dc.Rectangle(10, 10, 20, 20);
    dc.SelectBitmap(nullptr);
    EXPECT_EQ(bitmap.GetPixel(10, 10), 0xFFB5B5B5u);
    EXPECT_EQ(bitmap.GetPixel(19, 19), 0xFFB5B5B5u);
    EXPECT_EQ(bitmap.GetPixel(19, 15), 0xFFB5B5B5u);
    EXPECT_EQ(bitmap.GetPixel(20, 20), 0xFF000000u);
    EXPECT_EQ(bitmap.GetPixel(15, 15), kWhite);
    EXPECT_EQ(bitmap.GetPixel(11, 11), kWhite);
}

// In the first copy source row 3 lands on target row 0, and the 10 by 10 source covers columns 5
// to 14 and rows up to 6. In the second, source column -2 belongs to target column 0, so real
// pixels start at column 2 and the two before it stay white.
TEST(DeviceContext, BitBltIsClippedToBothSurfaces)
{
    gfx::Bitmap source = Numbered(10, 10);
    gfx::Bitmap target(20, 20, gfx::PixelFormat::Rgb24);
    target.Fill(kWhite);
    {
        gfx::MemoryDC from;
        from.SelectBitmap(&source);
        gfx::MemoryDC to;
        to.SelectBitmap(&target);
        // An area larger than the source, partly off the target.
        to.BitBlt(5, -3, 40, 40, from, 0, 0);
        // A source origin left of the source.
        to.BitBlt(0, 15, 6, 3, from, -2, 0);
    }
    EXPECT_EQ(target.GetPixel(5, 0), source.GetPixel(0, 3));
    EXPECT_EQ(target.GetPixel(14, 6), source.GetPixel(9, 9));
    EXPECT_EQ(target.GetPixel(15, 5), kWhite);
    EXPECT_EQ(target.GetPixel(5, 7), kWhite);
    EXPECT_EQ(target.GetPixel(1, 15), kWhite);
    EXPECT_EQ(target.GetPixel(2, 15), source.GetPixel(0, 0));
}

// Two pixels stretched to eight give four red and four green without a blend between them. The
// green key leaves its target pixel white. Alpha 128 puts red over white: red stays 255, while
// green falls to 255 - 128 = 127.
TEST(DeviceContext, StretchAlphaAndColourKeyBlits)
{
    gfx::Bitmap source(2, 1, gfx::PixelFormat::Rgb24);
    source.SetPixel(0, 0, 0xFFFF0000u);
    source.SetPixel(1, 0, 0xFF00FF00u);
    gfx::Bitmap target(8, 3, gfx::PixelFormat::Rgb24);
    target.Fill(kWhite);
    {
        gfx::MemoryDC from;
        from.SelectBitmap(&source);
        gfx::MemoryDC to;
        to.SelectBitmap(&target);
        to.StretchBlt(0, 0, 8, 1, from, 0, 0, 2, 1);
        to.TransparentBlt(0, 1, 2, 1, from, 0, 0, 2, 1, gfx::MakeColorRef(0, 255, 0));
        to.AlphaBlend(0, 2, 1, 1, from, 0, 0, 1, 1, 128);
    }
    EXPECT_EQ(target.GetPixel(3, 0), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(4, 0), 0xFF00FF00u);
    EXPECT_EQ(target.GetPixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(target.GetPixel(1, 1), kWhite);
    gfx::Color blended(target.GetPixel(0, 2));
    EXPECT_EQ(blended.R(), 255);
    EXPECT_NEAR(blended.G(), 127, 2);
}

TEST(DeviceContext, GdiThenGdiPlusOnOneDcWithWindowOrigin)
{
    gfx::Bitmap bitmap(20, 20, gfx::PixelFormat::Rgb24);
    gfx::MemoryDC dc;
    dc.SelectBitmap(&bitmap);
    dc.FillSolidRect(0, 0, 20, 20, gfx::MakeColorRef(255, 255, 255));
    // Logical (5, 5) now falls on device (0, 0). The Graphics made from this DC has to take over
    // that origin, so its 2 by 2 square lands in the corner.
    dc.SetWindowOrg(5, 5);
    {
        gfx::Graphics g(dc);
        g.FillRectangle(gfx::SolidBrush(gfx::Color(255, 0, 0, 0)), 5, 5, 2, 2);
    }
    dc.SelectBitmap(nullptr);
    EXPECT_EQ(bitmap.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(bitmap.GetPixel(1, 1), 0xFF000000u);
    EXPECT_EQ(bitmap.GetPixel(2, 2), kWhite);
}

TEST(DeviceContext, WrapsAnyCairoContext)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(surface);
    // The DC must draw on top of the transform already in the context: its pixel 0 appears at
    // column 3.
    cairo_translate(cr, 3, 0);
    {
        gfx::DC dc(cr);
        dc.FillSolidRect(0, 0, 1, 1, gfx::MakeColorRef(255, 0, 0));
    }
    // Cairo requires a flush before the surface's memory is read directly.
    cairo_surface_flush(surface);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    EXPECT_EQ(data[3], 0xFFFF0000u);
    EXPECT_EQ(data[0], 0u);
    // The test created the context and the surface and still releases both after the DC is gone.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}
