// The Direct2D-shaped back-end drawing into a window render target.
#include "LumenorFixture.h"

#include "lumenor/IDWriteTextFormat.h"
#include "model/CFontStyle.h"
#include "model/CTransformStyle.h"
#include "platform/gfx/CTextMeasureCache.h"
#include "platform/gfx/ImageFile.h"
#include "support/TempDir.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

using tavrotest::LumenorFixture;

namespace direct_draw_test {

// Reads back what draw_ paints on the fixture's target_. Pens and brushes go through PreparePen()
// or PrepareBrush() before a frame uses them, and pixels are mostly checked after End().
class DirectDrawTest : public LumenorFixture {
protected:
    // The grey levels of row y from x = 0 to width - 1 in eighths: '0' black
    // to '7' white (a gap of one pixel is covered half by each neighbouring
    // dash end).
    std::string Row(int y, int width)
    {
        // Only the lowest byte, blue, is read, which is enough for greys: 0 gives '0', 128 gives
        // '4' and 255 gives '7'.
        std::string row;
        for (int x = 0; x < width; ++x)
            row += char('0' + (Pixel(x, y) & 0xFF) / 32);
        return row;
    }
};

// The smallest period p with row[x] == row[x + p] over the middle part, 0
// when the row does not repeat.
int Period(const std::string& row)
{
    // Periods are tried from the shortest, so a pattern of 8 is not reported as 16. The 20 pixels
    // at each end are left out, and a row must be longer than 40 + p for period p to be compared
    // at all. A uniform row gives 1, so solid lines are compared directly instead.
    for (int p = 1; p < 40; ++p) {
        bool repeats = true;
        for (size_t x = 20; x + p < row.size() - 20 && repeats; ++x)
            repeats = row[x] == row[x + size_t(p)];
        if (repeats)
            return p;
    }
    return 0;
}

TEST_F(DirectDrawTest, DashCodesRepeatWithTheirPatternsAndCodeFourIsSolid)
{
    struct Case {
        int dash;
        int period;  // 0: solid
    };
    const Case cases[] = {{0, 0}, {1, 8}, {2, 4}, {3, 11}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dash);
        CDrawPen pen(255, 0, 0, 0, 1.0f, c.dash);
        draw_->PreparePen(&pen);
        Begin();
        draw_->DrawLine(&pen, 0, 10.5f, 150, 10.5f);
        End();
        const std::string row = Row(10, 140);
        if (c.period == 0) {
            EXPECT_EQ(row, std::string(140, '0'));
        } else {
            EXPECT_NE(row.find_first_not_of('0'), std::string::npos);
            EXPECT_EQ(Period(row), c.period) << row;
        }
        // Rows 8 and 12 must stay clean, so the line has not spread above or below.
        EXPECT_FALSE(Inked(30, 8));
        EXPECT_FALSE(Inked(30, 12));
    }
}

// Equal pointers mean a format was reused. The scale multiplies the size, 14 * 2 = 28, and so
// needs a format of its own.
TEST_F(DirectDrawTest, TextFormatsAreCachedByFontAndScale)
{
    CFontStyle font;
    font.size = 14;
    IDWriteTextFormat* first = loader_->GetTextFormat(&font, 1.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetFontFamilyName(), u"宋体");
    EXPECT_EQ(first->GetFontSize(), 14.0f);
    EXPECT_EQ(loader_->GetTextFormat(&font, 1.0f), first);
    IDWriteTextFormat* zoomed = loader_->GetTextFormat(&font, 2.0f);
    EXPECT_NE(zoomed, first);
    EXPECT_EQ(zoomed->GetFontSize(), 28.0f);
    font.weight = FontWeight::Bold;
    // The same CFontStyle object now asks for another weight, so the lookup must go by the font's
    // values and not by its address.
    EXPECT_EQ(loader_->GetTextFormat(&font, 1.0f)->GetFontWeight(), 700);
}

TEST_F(DirectDrawTest, MeasuresTrailingSpacesAndLineHeight)
{
    // The measure cache is shared, so sizes left by an earlier test could otherwise answer in
    // place of this back-end.
    CTextMeasureCache::Shared().Clear();
    CFontStyle font;
    font.size = 16;
    float a[2] = {0, 0};
    float spaced[2] = {0, 0};
    ASSERT_TRUE(draw_->MeasureText(L"a", &font, a, false));
    ASSERT_TRUE(draw_->MeasureText(L"a ", &font, spaced, false));
    EXPECT_GT(spaced[0], a[0]);
    EXPECT_EQ(spaced[1], a[1]);
    // Element 0 is the width and element 1 the height; between one and two font sizes means a
    // single line with its spacing.
    EXPECT_GT(a[1], 16.0f);
    EXPECT_LT(a[1], 32.0f);
    float space[2] = {0, 0};
    ASSERT_TRUE(draw_->MeasureText(L" ", &font, space, false));
    EXPECT_GT(space[0], 0.0f);
}

TEST_F(DirectDrawTest, SnapshotCapturesTheWholeTarget)
{
    CDrawBrush red(255, 255, 0, 0);
    draw_->PrepareBrush(&red);
    Begin();
    draw_->FillRect(&red, 150, 150, 20, 20);
    // The red square lies at 150 to 170, far from the (10, 10) passed here, so finding it again
    // shows that these numbers do not limit what is captured.
    draw_->TakeSnapshot(10, 10);
    ASSERT_TRUE(draw_->HasSnapshot());
    // Wiping the target first means the red seen later can only come from the snapshot.
    target_->Clear({1, 1, 1, 1});
    EXPECT_EQ(Pixel(160, 160), 0xFFFFFFFFu);
    draw_->DrawSnapshot(kWidth, kHeight, 0, 0);
    End();
    EXPECT_EQ(Pixel(160, 160), 0xFFFF0000u);
    EXPECT_EQ(Pixel(100, 100), 0xFFFFFFFFu);
    draw_->ReleaseSnapshot();
    EXPECT_FALSE(draw_->HasSnapshot());
}

TEST_F(DirectDrawTest, ElementTransformsMapPointsAboutTheOrigin)
{
    struct Case {
        const char* name;
        float rotate;
        float skewX;
        float translateX, translateY;
        d2d::PointF from, to;
    };
    // About the origin (50, 50), the point (60, 50) is 10 to the right, and a quarter turn puts it
    // 10 below, at (50, 60). The skew moves (50, 60) sideways by 10 * tan 45 = 10, to (60, 60).
    const Case cases[] = {
        {"translate", 0, 0, 10, 20, {5, 5}, {15, 25}},
        {"rotate 90", 90, 0, 0, 0, {60, 50}, {50, 60}},
        {"skew x 45", 0, 45, 0, 0, {50, 60}, {60, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTransformStyle transform;
        transform.rotate = c.rotate;
        // Skew and translate are optional pointers, set only in the cases that use them, so the
        // other cases also cover their being null.
        if (c.skewX != 0)
            transform.skew = std::make_unique<CFloatPair>(CFloatPair{c.skewX, 0});
        if (c.translateX != 0 || c.translateY != 0) {
            transform.translate = std::make_unique<CTranslateValue>();
            transform.translate->x.value = c.translateX;
            transform.translate->y.value = c.translateY;
        }
        draw_->SetElementTransform(50, 50, 0, 0, &transform);
        const d2d::PointF to = target_->GetTransform().TransformPoint(c.from);
        EXPECT_NEAR(to.x, c.to.x, 1e-3);
        EXPECT_NEAR(to.y, c.to.y, 1e-3);
        // BeginScene() puts the identity back, so an element's transform cannot carry over into
        // the next scene or the next case.
        draw_->BeginScene();
        EXPECT_TRUE(target_->GetTransform().IsIdentity());
    }

    // A dot moves with the translation.
    CTransformStyle moved;
    moved.translate = std::make_unique<CTranslateValue>();
    moved.translate->x.value = 10;
    moved.translate->y.value = 20;
    CDrawBrush black(255, 0, 0, 0);
    draw_->PrepareBrush(&black);
    Begin();
    draw_->SetElementTransform(0, 0, 0, 0, &moved);
    // The dot at (5, 5) moves by (10, 20) to pixel (15, 25), and its untransformed place must stay
    // white.
    draw_->FillRect(&black, 5, 5, 1, 1);
    End();
    EXPECT_EQ(Pixel(15, 25), 0xFF000000u);
    EXPECT_EQ(Pixel(5, 5), 0xFFFFFFFFu);
}

TEST_F(DirectDrawTest, PageFrameSitsOnPixelCentres)
{
    Begin();
    // A black ground tells the white filling and the grey frame from pixels that were not drawn at
    // all.
    target_->Clear({0, 0, 0, 1});
    draw_->DrawFilledRect(10, 10, 20, 20);
    End();
    const std::uint32_t grey = 0xFFB5B5B5u;
    // The last two arguments are the right and bottom edges, so the frame's pixels run from 10 to
    // 19. The loop follows the top row and the right column; a line centred on whole coordinates
    // would spread over two pixels and miss the exact grey.
    for (int i = 10; i <= 19; ++i) {
        EXPECT_EQ(Pixel(i, 10), grey);
        EXPECT_EQ(Pixel(19, i), grey);
    }
    EXPECT_EQ(Pixel(15, 15), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(20, 20), 0xFF000000u);
}

TEST_F(DirectDrawTest, ImagesDrawAtTheirOpacityAndMissingFilesGiveInvalidHolders)
{
    auto picture = std::make_unique<gfx::Bitmap>(4, 4);
    picture->Fill(0xFF0000FFu);
    auto holder = draw_->ImageFromGdiplus(std::move(picture), true);
    ASSERT_TRUE(holder->IsValid());
    EXPECT_EQ(holder->isD2D, 1);
    EXPECT_EQ(holder->gdiImage, nullptr);
    Begin();
    // The destination is given by its edges, so 10 to 14 shows the 4 x 4 picture at its own size.
    draw_->DrawImage(holder.get(), 10, 10, 14, 14, 1.0f);
    draw_->DrawImage(holder.get(), 20, 10, 24, 14, 0.5f);
    End();
    EXPECT_EQ(Pixel(11, 11), 0xFF0000FFu);
    const std::uint32_t half = Pixel(21, 11);
    // Blue over white at half opacity keeps blue at 255, while red becomes about 255 * 0.5 = 128.
    EXPECT_NEAR(int(half & 0xFF), 255, 1);
    EXPECT_NEAR(int((half >> 16) & 0xFF), 128, 2);

    // A failed load still returns a holder, which is why IsValid() can be called on the result
    // directly.
    EXPECT_FALSE(draw_->LoadImageFile(L"/nonexistent/picture.png")->IsValid());
}

TEST_F(DirectDrawTest, LoadsImageFilesThroughThePlatformCodecs)
{
    tavrotest::TempDir folder;
    gfx::Bitmap picture(6, 3);
    picture.Fill(0x80FF0000u);
    ASSERT_TRUE(gfx::ImageFile::Save(picture, folder / "half.png", "image/png"));
    // This file exists but cannot be decoded, a different failure from the missing file in the
    // test before.
    tavrotest::WriteFileBytes(folder / "broken.png", "not a picture");

    auto holder = draw_->LoadImageFile((folder / "half.png").wstring());
    ASSERT_TRUE(holder->IsValid());
    EXPECT_EQ(holder->width, 6);
    EXPECT_EQ(holder->height, 3);
    EXPECT_FALSE(draw_->LoadImageFile((folder / "broken.png").wstring())->IsValid());

    Begin();
    draw_->DrawImage(holder.get(), 10, 10, 16, 13, 1.0f);
    End();
    // Half-transparent red over white.
    const std::uint32_t blended = Pixel(12, 11);
    EXPECT_NEAR(int((blended >> 16) & 0xFF), 255, 1);
    // The alpha 0x80 is 128 of 255, so white shows through in green as 255 - 128 = 127, while red
    // is 255 in both layers.
    EXPECT_NEAR(int((blended >> 8) & 0xFF), 127, 2);
}

TEST_F(DirectDrawTest, UnderlinedTextDrawsItsLineAndTextIsClippedToItsBox)
{
    CDrawBrush black(255, 0, 0, 0);
    draw_->PrepareBrush(&black);
    CFontStyle font;
    font.size = 20;
    font.underline = 1;
    Begin();
    draw_->DrawText(&black, L"____", 10, 10, 100, 30, &font, 0, 1.0f);
    CFontStyle plain;
    plain.size = 20;
    draw_->DrawText(&black, L"WWWWWWWWWW", 10, 100, 30, 30, &plain, 0, 1.0f);
    End();
    // Inked rows in one column are only counted, so the test does not depend on the exact height
    // at which the font puts its line.
    int inked = 0;
    for (int y = 10; y < 40; ++y)
        inked += Inked(20, y) ? 1 : 0;
    EXPECT_GT(inked, 0);
    // The box ends at 10 + 30 = 40, so column 45 is outside it although the text is much wider.
    for (int y = 100; y < 130; ++y)
        EXPECT_FALSE(Inked(45, y)) << y;
}

// A line shaped once and kept draws the pixels DrawText draws, clipped to
// its box unless underlined; a kept line may outlive the back-end.
TEST_F(DirectDrawTest, KeptShapedTextDrawsAsDrawTextAndMayOutliveItsBackEnd)
{
    CDrawBrush black(255, 0, 0, 0);
    draw_->PrepareBrush(&black);
    CFontStyle plain;
    plain.size = 20;
    CFontStyle underlined = plain;
    underlined.underline = 1;
    // Draws the same two lines either directly or through kept shapes, and returns the pixels with
    // the shapes so that these live on after the frame. With kept false the list comes back empty.
    auto frame = [&](bool kept) {
        std::vector<std::unique_ptr<CShapedText>> lines;
        Begin();
        for (CFontStyle* font : {&plain, &underlined}) {
            const float top = font == &plain ? 100.0f : 20.0f;
            if (!kept) {
                draw_->DrawText(&black, L"WWWWWWWWWW 字", 10, top, 30, 30, font, 0, 1.0f);
                continue;
            }
            lines.push_back(draw_->ShapeText(L"WWWWWWWWWW 字", font, 1.0f, 30, 30));
            // A kept line may stand in for a new one only while back-end serial, text, font, scale
            // and box all match.
            EXPECT_TRUE(lines.back()->Fits(draw_->GetSerial(), L"WWWWWWWWWW 字", *font, 1.0f, 30, 30));
            draw_->DrawShapedText(&black, *lines.back(), 10, top, 0);
        }
        End();
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels.push_back(Pixel(x, y));
        return std::make_pair(pixels, std::move(lines));
    };
    const auto [drawn, none] = frame(false);
    auto [shaped, lines] = frame(true);
    EXPECT_EQ(drawn, shaped);
    int beyondUnderlinedBox = 0;
    int beyondPlainBox = 0;
    // Counting starts at 45, a little past the right edge at 40, over the 30 rows of each box: the
    // underlined line must run on there and the plain one must not.
    for (int x = 45; x < 150; ++x)
        for (int y = 0; y < 30; ++y) {
            beyondUnderlinedBox += Inked(x, 20 + y) ? 1 : 0;
            beyondPlainBox += Inked(x, 100 + y) ? 1 : 0;
        }
    EXPECT_GT(beyondUnderlinedBox, 0);
    EXPECT_EQ(beyondPlainBox, 0);
    // The back-end goes first on purpose; the kept lines are then released without it.
    draw_.reset();
    lines.clear();
}

}
