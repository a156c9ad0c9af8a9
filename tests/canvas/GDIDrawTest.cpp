// The GDI+-shaped back-end drawing into a memory DC.
#include "canvas/draw/GDIDraw.h"
#include "generate/CSiteServices.h"
#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "platform/gfx/CTextMeasureCache.h"
#include "platform/gfx/ImageFile.h"
#include "platform/gfx/MemoryDC.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace gdi_draw_test {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// Each test draws through draw_ into a white 60 by 60 bitmap and reads the result back with Pixel.
class GDIDrawTest : public ::testing::Test {
protected:
    GDIDrawTest() : target_(60, 60, gfx::PixelFormat::Rgb24)
    {
        target_.Fill(kWhite);
        dc_.SelectBitmap(&target_);
        draw_.SetDC(&dc_);
    }
    uint32_t Pixel(int x, int y) { return target_.GetPixel(x, y); }

    // The order matters: members are destroyed from the last to the first, so the back-end goes
    // before the DC it draws to, and the DC before its selected bitmap.
    gfx::Bitmap target_;
    gfx::MemoryDC dc_;
    GDIDraw draw_;
};

TEST_F(GDIDrawTest, PageFrameIsWhiteWithAGreyOutlineInsideItsEdges)
{
    // Black ground makes both the white inside and the untouched outside visible.
    dc_.FillSolidRect(0, 0, 60, 60, 0);
    // The last two arguments are the right and bottom edges, not a size: the outline runs at 10
    // and 19, and (20, 20) is already outside.
    draw_.DrawFilledRect(10, 10, 20, 20);
    const uint32_t grey = 0xFFB5B5B5u;
    for (int i = 10; i <= 19; ++i) {
        EXPECT_EQ(Pixel(i, 10), grey);
        EXPECT_EQ(Pixel(i, 19), grey);
        EXPECT_EQ(Pixel(10, i), grey);
        EXPECT_EQ(Pixel(19, i), grey);
    }
    EXPECT_EQ(Pixel(15, 15), kWhite);
    EXPECT_EQ(Pixel(20, 20), kBlack);
    EXPECT_EQ(Pixel(9, 9), kBlack);
}

TEST_F(GDIDrawTest, PreparedPensAndBrushesDrawAliased)
{
    CDrawBrush brush(255, 0, 0, 0);
    CDrawBrush unprepared(255, 0, 0, 0);
    draw_.PrepareBrush(&brush);
    draw_.FillRect(&unprepared, 0, 0, 60, 60); // no native brush: nothing
    EXPECT_EQ(Pixel(30, 30), kWhite);
    // Here the last two arguments are a size: 3 by 2 from (5, 5) covers columns 5 to 7 and rows 5
    // and 6.
    draw_.FillRect(&brush, 5, 5, 3, 2);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_EQ(Pixel(7, 6), kBlack);
    EXPECT_EQ(Pixel(8, 6), kWhite);
    EXPECT_EQ(Pixel(7, 7), kWhite);

    CDrawPen pen(255, 0, 0, 0, 1.0f, 0);
    draw_.PreparePen(&pen);
    // An antialiased line could spread grey into rows 19 and 21; both must stay pure white.
    draw_.DrawLine(&pen, 0, 20, 59, 20);
    EXPECT_EQ(Pixel(30, 20), kBlack);
    EXPECT_EQ(Pixel(30, 19), kWhite);
    EXPECT_EQ(Pixel(30, 21), kWhite);
}

TEST_F(GDIDrawTest, DashArrayStaysOnThePenAfterwards)
{
    CDrawPen pen(255, 0, 0, 0, 1.0f, 0);
    draw_.PreparePen(&pen);
    // The call leaves its dash array on the pen, which the plain DrawLine after it then shows. The
    // rectangle ends well above row 40, so only that line is read.
    draw_.DrawRectDashArray(&pen, 2, 2, 50, 10);
    draw_.DrawLine(&pen, 0, 40, 59, 40);
    // Pattern 6 on, 2 off, 10 on, 3 off, 2 on, 4 off.
    std::string row;
    // 27 pixels are one full period: 6 + 2 + 10 + 3 + 2 + 4.
    for (int x = 0; x < 27; ++x)
        row += Pixel(x, 40) == kBlack ? '#' : '.';
    EXPECT_EQ(row, "######..##########...##....");
}

TEST_F(GDIDrawTest, DashedStylesAreMadePerCall)
{
    CDrawLineStyle style;
    style.dash = 2; // dot
    // No pen is prepared here; the call takes the style alone and draws one pixel on, one off.
    draw_.DrawDashedLine(0, 30, 20, 30, &style);
    EXPECT_EQ(Pixel(0, 30), kBlack);
    EXPECT_EQ(Pixel(1, 30), kWhite);
    EXPECT_EQ(Pixel(2, 30), kBlack);
}

TEST_F(GDIDrawTest, ImagesLargerThanTheDestinationShowTheirTopLeftPart)
{
    auto picture = std::make_unique<gfx::Bitmap>(40, 40, gfx::PixelFormat::Rgb24);
    picture->Fill(0xFF0000FFu);
    picture->SetPixel(0, 0, 0xFFFF0000u);
    picture->SetPixel(9, 9, 0xFF00FF00u);
    // The holder takes over the bitmap, so picture is empty from here on.
    auto holder = draw_.ImageFromGdiplus(std::move(picture), true);
    ASSERT_TRUE(holder->IsValid());
    EXPECT_EQ(holder->width, 40);
    // The destination is given by its edges, 20 to 30, so it is 10 by 10. Picture pixel (9, 9)
    // lands unscaled on (29, 29), and the other 30 rows and columns are cut off.
    draw_.DrawImage(holder.get(), 20, 20, 30, 30, 1.0f);
    EXPECT_EQ(Pixel(20, 20), 0xFFFF0000u);
    EXPECT_EQ(Pixel(29, 29), 0xFF00FF00u);
    EXPECT_EQ(Pixel(30, 30), kWhite);
    EXPECT_EQ(Pixel(25, 30), kWhite);

    auto black = std::make_unique<gfx::Bitmap>(4, 4, gfx::PixelFormat::Rgb24);
    black->Fill(kBlack);
    auto half = draw_.ImageFromGdiplus(std::move(black), false);
    // Unlike DrawImage this stretches, 4 by 4 to 8 by 8. Black at half strength over white gives
    // about 128, with 2 levels left for rounding.
    draw_.DrawImageAlpha(half.get(), 0, 0, 8, 8, 0, 0, 4, 4, 0.5f);
    EXPECT_NEAR(gfx::Color(Pixel(4, 4)).R(), 128, 2);
    // At full strength the last pixel of the destination, (47, 7), must be covered too.
    draw_.DrawImageAlpha(half.get(), 40, 0, 48, 8, 0, 0, 4, 4, 1.0f);
    EXPECT_EQ(Pixel(47, 7), kBlack);
}

TEST_F(GDIDrawTest, LoadImageFileGivesAnInvalidHolderForMissingFiles)
{
    auto missing = draw_.LoadImageFile(L"/no/such/picture.png");
    // A failed load still returns a holder, so callers must ask IsValid rather than test for null.
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->IsValid());
    tavrotest::TempDir dir;
    gfx::Bitmap image(3, 2, gfx::PixelFormat::Rgb24);
    // The file name is not ASCII: it is saved through a path and loaded through a wide string, and
    // both must reach the same file.
    ASSERT_TRUE(gfx::ImageFile::Save(image, dir / "图片.png", "image/png"));
    auto loaded = draw_.LoadImageFile((dir.Path().wstring() + L"/图片.png"));
    ASSERT_TRUE(loaded->IsValid());
    EXPECT_EQ(loaded->width, 3);
    EXPECT_EQ(loaded->height, 2);
}

TEST_F(GDIDrawTest, SnapshotRestoresTheDrawnPage)
{
    CDrawBrush brush(255, 0, 0, 0);
    draw_.PrepareBrush(&brush);
    draw_.FillRect(&brush, 0, 0, 10, 10);
    EXPECT_FALSE(draw_.HasSnapshot());
    draw_.TakeSnapshot(60, 60);
    ASSERT_TRUE(draw_.HasSnapshot());
    // The page is wiped to white, so the black at (5, 5) can only come back from the snapshot.
    dc_.FillSolidRect(0, 0, 60, 60, gfx::MakeColorRef(255, 255, 255));
    draw_.DrawSnapshot(60, 60, 0, 0);
    EXPECT_EQ(Pixel(5, 5), kBlack);
    EXPECT_EQ(Pixel(15, 15), kWhite);
    draw_.ReleaseSnapshot();
    EXPECT_FALSE(draw_.HasSnapshot());
}

TEST_F(GDIDrawTest, DrawTextIsClippedToItsRectangle)
{
    CDrawBrush brush(255, 0, 0, 0);
    draw_.PrepareBrush(&brush);
    CFontStyle font;
    font.size = 16;
    // Fourteen characters at size 16 need far more than the 20 pixels of width, so without
    // clipping they would run out of the rectangle.
    draw_.DrawText(&brush, L"很长很长的文字很长很长的文字", 10, 10, 20, 20, &font, 0, 1.0f);
    // Counting the drawn pixels keeps the test from passing when no text is drawn at all.
    int inside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            if (Pixel(x, y) == kWhite)
                continue;
            ASSERT_TRUE(x >= 10 && x < 30 && y >= 10 && y < 30) << x << "," << y;
            ++inside;
        }
    EXPECT_GT(inside, 20);
}

TEST_F(GDIDrawTest, RoundedBoxesCutTheirCornersAndBoxesWithoutRadiusDrawNothing)
{
    CStyleTable style;
    CDrawBrush brush(255, 0, 0, 0);
    draw_.PrepareBrush(&brush);
    // The style has no radius object yet, and the call then fills nothing instead of a square box.
    draw_.FillRoundedBox(&style, &brush, 10, 10, 40, 40, 0, 0);
    EXPECT_EQ(Pixel(30, 30), kWhite);

    style.radius = std::make_unique<CRadiusStyle>();
    for (CUnitValue* corner : {&style.radius->topLeft, &style.radius->topRight, &style.radius->bottomRight, &style.radius->bottomLeft}) {
        // The corner is filled in by hand, so the number is set in all its forms as well as the
        // unit.
        corner->value = 10;
        corner->pixel = 10;
        corner->intPart = 10;
        corner->unit = UnitCode::Px;
    }
    draw_.FillRoundedBox(&style, &brush, 10, 10, 40, 40, 0, 0);
    EXPECT_EQ(Pixel(30, 30), kBlack);
    EXPECT_EQ(Pixel(30, 11), kBlack);
    // The corner's circle has its centre at (20, 20) and radius 10; this pixel is about 12 away
    // and is cut off. The same holds for (48, 48) around (40, 40).
    EXPECT_EQ(Pixel(11, 11), kWhite); // the rounded corner
    EXPECT_EQ(Pixel(48, 48), kWhite);

    CDrawPen pen(255, 255, 0, 0, 2.0f, 0);
    draw_.PreparePen(&pen);
    draw_.DrawBorderSide(2, &style, &pen, 10, 10, 40, 40, 0, 0); // top side
    EXPECT_EQ(gfx::Color(Pixel(30, 10)).R(), 255);
    EXPECT_EQ(Pixel(30, 48), kBlack); // the bottom side is not drawn
}

TEST(GDIDrawMeasure, LoneSpaceMeasuresAsEightAndHeightIsLineSpacingPlusOne)
{
    GDIDraw draw;
    CFontStyle font;
    font.size = 14;
    float space[2], eight[2];
    // A lone space is given the width of the digit 8, so the two widths must be equal.
    ASSERT_TRUE(draw.MeasureText(L" ", &font, space, false));
    ASSERT_TRUE(draw.MeasureText(L"8", &font, eight, false));
    EXPECT_GT(space[0], 0);
    EXPECT_FLOAT_EQ(space[0], eight[0]);
    EXPECT_FLOAT_EQ(space[1], gfx::Font(L"宋体", 14).GetHeight() + 1);

    // A negative size is the project's default size.
    CFontStyle unset;
    float byDefault[2], twelve[2];
    // The font is reused at size 12, the size an unset font must measure as.
    font.size = 12;
    ASSERT_TRUE(draw.MeasureText(L"字", &unset, byDefault, false));
    ASSERT_TRUE(draw.MeasureText(L"字", &font, twelve, false));
    EXPECT_FLOAT_EQ(byDefault[0], twelve[0]);
}

// The site writer states the line height the GDI canvas wraps text with,
// measured without a canvas.
TEST(GDIDrawMeasure, SiteServicesGiveTheLineHeightTextIsWrappedWith)
{
    struct Face {
        const wchar_t* family;
        int size;
        int weight;
        int italic;
    };
    // The faces include an empty family with an unset size and a family that is not installed, so
    // both sides must also fall back to the same font.
    const Face faces[] = {
        {L"DejaVu Sans", 14, FontWeight::Unset, -1},
        {L"", -1, FontWeight::Unset, -1},
        {L"宋体", 16, FontWeight::Bold, -1},
        {L"微软雅黑", 20, 700, 1},
        {L"A Face Nobody Installed", 15, FontWeight::Unset, 1},
    };
    CSiteServices site;
    GDIDraw draw;
    for (const Face& face : faces) {
        CFontStyle font;
        font.family = face.family;
        font.size = face.size;
        font.weight = face.weight;
        font.italic = face.italic;
        std::vector<CTextLine> lines;
        int wrapped = 0;
        // The call gets a copy, so the site is asked about the font as it was given, whatever the
        // measuring does to its argument.
        CFontStyle measured = font;
        draw.MeasureWrappedText(lines, L"Two words", L"", 40, &measured, wrapped, 0);
        // Rules out that the two heights agree only because both are zero.
        EXPECT_GT(wrapped, 0);
        EXPECT_EQ(site.GetTextLineHeight(font), wrapped) << face.size;
    }
}

TEST(GDIDrawMeasure, CacheKeepsBoldApartAndEmptiesWhenFull)
{
    // The cache is shared by the whole process; without clearing it, entries of earlier tests
    // would spoil the exact counts below.
    CTextMeasureCache::Shared().Clear();
    GDIDraw draw;
    CFontStyle regular;
    regular.size = 20;
    regular.family = L"微软雅黑";
    CFontStyle bold = regular;
    bold.weight = FontWeight::Bold;
    float plain[2], heavy[2], heavyUncached[2];
    ASSERT_TRUE(draw.MeasureText(L"Bold WWW", &regular, plain, true));
    ASSERT_TRUE(draw.MeasureText(L"Bold WWW", &bold, heavy, true));
    // Measured past the cache, so it adds no entry and the count stays at 2. It also shows that
    // the cached bold width is not the regular one.
    ASSERT_TRUE(draw.MeasureText(L"Bold WWW", &bold, heavyUncached, false));
    EXPECT_FLOAT_EQ(heavy[0], heavyUncached[0]);
    EXPECT_GT(heavy[0], plain[0]);
    EXPECT_EQ(CTextMeasureCache::Shared().Count(), 2u);

    float size[2] = {1, 2};
    // The loop runs one past the limit, on top of the two entries already there, and every text is
    // a new key.
    for (size_t i = 0; i <= CTextMeasureCache::kMaxEntries; ++i) {
        const std::wstring text = std::to_wstring(i);
        CTextMeasureCache::Shared().Insert({12, false, false, L"face", text}, size);
    }
    EXPECT_FALSE(CTextMeasureCache::Shared().Find({12, false, false, L"face", L"missing"}, size));
    // Once the failed lookup has returned, even the latest insertions are gone.
    EXPECT_EQ(CTextMeasureCache::Shared().Count(), 0u);
}

TEST(GDIDrawMeasure, CacheKeysDifferingInOneFieldStayApart)
{
    CTextMeasureCache::Shared().Clear();
    // Several keys would be equal if their fields were simply joined: 12, 宋体 and 1 read the same
    // as 12, 宋体1 and an empty text. Two others differ from the first only in a flag.
    const CTextMeasureCache::Key keys[] = {
        {12, false, false, L"宋体", L"1"},
        {121, false, false, L"宋体", L""},
        {12, false, false, L"宋体1", L""},
        {12, true, false, L"宋体", L"1"},
        {12, false, true, L"宋体", L"1"},
        {12, false, false, L"", L"宋体1"},
    };
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        const float size[2] = {float(i), float(i)};
        CTextMeasureCache::Shared().Insert(keys[i], size);
    }
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        // No entry holds -1, so a lookup that leaves the array unwritten is noticed.
        float size[2] = {-1, -1};
        ASSERT_TRUE(CTextMeasureCache::Shared().Find(keys[i], size)) << i;
        EXPECT_EQ(size[0], float(i)) << i;
    }
}

TEST(GDIDrawMeasure, ThreadsShareTheCacheSafely)
{
    CTextMeasureCache::Shared().Clear();
    // Each thread has its own back-end and font; only the cache is shared. The 200 rounds go
    // through 50 characters four times, so the threads both insert and find.
    auto work = [](int seed) {
        GDIDraw draw;
        CFontStyle font;
        font.size = 12 + seed;
        for (int i = 0; i < 200; ++i) {
            float size[2];
            draw.MeasureText(std::wstring(1, wchar_t(L'一' + i % 50)), &font, size, true);
        }
    };
    std::thread a(work, 0), b(work, 1);
    work(2);
    a.join();
    b.join();
    // Three sizes, 12 to 14, times 50 characters make 150 keys. A lost entry or one stored twice
    // would change the count.
    EXPECT_EQ(CTextMeasureCache::Shared().Count(), 150u);
}

}
