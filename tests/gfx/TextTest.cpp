// Text relations that hold for any installed face; no absolute widths.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/FontAliases.h"
#include "platform/gfx/GdiFont.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/SolidBrush.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>

namespace text_test {

// One pixel of bitmap is enough, since measuring needs a Graphics but draws nothing. The tests
// compare these widths with each other, so they hold whichever installed face stands in for the
// one asked for.
float Width(const gfx::Font& font, std::wstring_view text)
{
    gfx::Bitmap scratch(1, 1);
    gfx::Graphics g(scratch);
    return g.MeasureString(text, font, {}, gfx::StringFormat::GenericTypographic()).width;
}

gfx::SizeF Size(const gfx::Font& font, std::wstring_view text)
{
    gfx::Bitmap scratch(1, 1);
    gfx::Graphics g(scratch);
    return g.MeasureString(text, font, {}, gfx::StringFormat::GenericTypographic());
}

TEST(FontAliases, WindowsFacesMapToInstalledFaces)
{
    // The last name matches no real face; Resolve must still answer it with a family that is
    // installed.
    for (const wchar_t* face : {L"宋体", L"微软雅黑", L"MS Shell Dlg", L"Arial", L"Verdana", L"No Such Face"}) {
        std::string family = gfx::FontAliases::Resolve(face);
        EXPECT_TRUE(gfx::FontAliases::IsInstalled(family)) << family;
    }
    std::vector<std::wstring> families = gfx::FontAliases::InstalledFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end()));
    // Relies on the order checked just above: in a sorted list equal names are neighbours, so one
    // pass finds a duplicate.
    EXPECT_EQ(std::adjacent_find(families.begin(), families.end()), families.end());
}

class CjkFaces : public ::testing::TestWithParam<const wchar_t*> {};

TEST_P(CjkFaces, MeasuringRelations)
{
    gfx::Font regular(GetParam(), 16);
    gfx::Font bold(GetParam(), 16, gfx::FontStyleBold);
    const std::wstring text = L"网站设计 Design";
    EXPECT_GT(Width(regular, text + L"页面"), Width(regular, text));
    EXPECT_GE(Width(bold, text), Width(regular, text));
    EXPECT_FLOAT_EQ(Width(regular, text + L"   "), Width(regular, text));
    gfx::SizeF space = Size(regular, L" ");
    // Trailing spaces add no width, so a lone space is 0 wide but keeps a full line's height.
    // Empty text has no line, hence height 0 below.
    EXPECT_EQ(space.width, 0);
    EXPECT_FLOAT_EQ(space.height, regular.GetHeight());
    EXPECT_GE(regular.GetHeight(), 16.0f);
    EXPECT_FLOAT_EQ(Size(regular, L"一\n二").height, 2 * regular.GetHeight());
    EXPECT_EQ(Size(regular, L"").height, 0);
    // Fractional advances: characters measured one by one add up to the line.
    float sum = 0;
    for (wchar_t c : std::wstring(L"汉字abc"))
        sum += Width(regular, std::wstring(1, c));
    // If each of the five characters were rounded to a whole pixel, the sum could drift by up to
    // 2.5; half a pixel of tolerance exposes that.
    EXPECT_NEAR(sum, Width(regular, L"汉字abc"), 0.5);
}

TEST_P(CjkFaces, MeasuresTheSameOnAnotherThread)
{
    gfx::Font font(GetParam(), 14, gfx::FontStyleItalic);
    float here = Width(font, L"线程 thread");
    float there = 0;
    // The worker makes its own Font, so nothing but the result is shared, and that is read after
    // join, when the write is complete.
    std::thread worker([&] { there = Width(gfx::Font(GetParam(), 14, gfx::FontStyleItalic), L"线程 thread"); });
    worker.join();
    EXPECT_FLOAT_EQ(here, there);
}

// Metrics are loaded once per face, size and style for the whole process:
// each distinct font adds one, a same font made again (here or on another
// thread) adds none and measures alike, and no two of them share metrics
// they should not.
TEST_P(CjkFaces, MetricsAreLoadedOncePerDistinctFont)
{
    // Sizes no other test uses, so every font here is new to the process.
    const float small = 17.25f;
    const float large = 2 * small;
    const gfx::Font distinct[] = {
        gfx::Font(GetParam(), small),
        gfx::Font(GetParam(), large),
        gfx::Font(GetParam(), small, gfx::FontStyleBold),
        gfx::Font(GetParam(), small, gfx::FontStyleItalic),
    };
    // Counted after the four fonts are made, yet the count must rise by four across the loop:
    // GetHeight brings the metrics in, not the constructor.
    const std::size_t before = gfx::Font::KnownMetricsCount();
    for (const gfx::Font& font : distinct)
        EXPECT_GE(font.GetHeight(), font.Size());
    EXPECT_EQ(gfx::Font::KnownMetricsCount(), before + std::size(distinct));
    // The large size is 34.5, twice the small one, so the heights should be near double. The
    // factor 1.5 leaves room for rounding and still fails if both sizes were given the same
    // metrics.
    EXPECT_GT(distinct[1].GetHeight(), 1.5f * distinct[0].GetHeight());
    EXPECT_GT(distinct[1].Ascent(), 1.5f * distinct[0].Ascent());

    const gfx::Font again(GetParam(), small);
    float thereHeight = 0;
    std::thread worker([&] { thereHeight = gfx::Font(GetParam(), large).GetHeight(); });
    worker.join();
    EXPECT_FLOAT_EQ(again.GetHeight(), distinct[0].GetHeight());
    EXPECT_FLOAT_EQ(again.Ascent(), distinct[0].Ascent());
    EXPECT_FLOAT_EQ(thereHeight, distinct[1].GetHeight());
    EXPECT_EQ(gfx::Font::KnownMetricsCount(), before + std::size(distinct));
}

INSTANTIATE_TEST_SUITE_P(Installed, CjkFaces, ::testing::Values(L"宋体", L"微软雅黑"));

// Columns holding ink.
std::pair<int, int> InkColumns(const gfx::Bitmap& bitmap)
{
    // A bitmap without ink gives left equal to its width and right -1, for example {100, -1}. Ink
    // is whatever differs from opaque white, so callers fill the bitmap white first; grey edge
    // pixels count too.
    int left = bitmap.Width(), right = -1;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.GetPixel(x, y) != 0xFFFFFFFFu) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

TEST(DrawString, ClippedToTheBoxAndAligned)
{
    gfx::Font font(L"微软雅黑", 16);
    gfx::SolidBrush ink(gfx::Color(255, 0, 0, 0));
    gfx::StringFormat noWrap;
    noWrap.SetFormatFlags(gfx::StringFormatFlagsNoWrap);

    gfx::Bitmap clipped(100, 40, gfx::PixelFormat::Rgb24);
    clipped.Fill(0xFFFFFFFFu);
    {
        gfx::Graphics g(clipped);
        g.DrawString(L"一行很长很长很长的文字", font, {10, 5, 30, 20}, noWrap, ink);
    }
    auto [left, right] = InkColumns(clipped);
    // The box starts at 10 and is 30 wide, so its columns are 10 to 39. Ink beyond 30 shows that
    // the long text was cut at the edge, not dropped whole.
    EXPECT_GE(left, 10);
    EXPECT_LE(right, 39);
    EXPECT_GT(right, 30);

    int lefts[3];
    for (int a = 0; a < 3; ++a) {
        gfx::Bitmap bitmap(100, 40, gfx::PixelFormat::Rgb24);
        bitmap.Fill(0xFFFFFFFFu);
        gfx::StringFormat format = noWrap;
        format.SetAlignment(gfx::StringAlignment(a));
        {
            gfx::Graphics g(bitmap);
            g.DrawString(L"中", font, {0, 0, 100, 40}, format, ink);
        }
        lefts[a] = InkColumns(bitmap).first;
    }
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
    // The centred text starts halfway between the other two. Integer halving and whole pixels can
    // cost a little: starts of 1, 42 and 84 give 41 against 83 / 2 = 41, and one pixel of slack is
    // allowed.
    EXPECT_NEAR(lefts[1] - lefts[0], (lefts[2] - lefts[0]) / 2, 1);
}

}

TEST(GdiFontTest, PositiveHeightIsTheCellAndNegativeTheCharacter)
{
    for (int height : {12, 18, 30}) {
        // With 18 the whole line cell is about 18 high. With -18 below, the font size itself is 18
        // and the cell may be higher.
        auto cell = gfx::CreateFont(height, 0, 0, 0, 400, false, false, false, 0, 0, 0, 0, 32, L"微软雅黑");
        EXPECT_NEAR(cell->GetTextMetrics().height, height, 1) << height;
        auto character = gfx::CreateFont(-height, 0, 0, 0, 700, false, false, false, 0, 0, 0, 0, 32, L"微软雅黑");
        EXPECT_FLOAT_EQ(character->DrawingFont().Size(), float(height));
        EXPECT_TRUE(character->DrawingFont().IsBold());
        EXPECT_GE(character->GetTextMetrics().height, height);
    }
}
