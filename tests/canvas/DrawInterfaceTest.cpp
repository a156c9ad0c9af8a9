// The drawing interface's shared rules: pen records, text wrapping, the
// ceiling measure and the element transform.
#include "canvas/draw/GDIDraw.h"
#include "model/CFontStyle.h"
#include "model/CTransformStyle.h"
#include "platform/gfx/MemoryDC.h"

#include <gtest/gtest.h>

namespace draw_interface_test {

// Checks drawing rules with exact numbers: how pens and colours store their values, how text is
// measured and broken into lines, and where the element transform sends single points. The text
// tests replace the measuring call with fixed sizes and go through Wrap, so real fonts play no
// part. The transform tests draw nothing; they set a transform on a GDIDraw bound to a memory
// bitmap and read it back by mapping points.
TEST(DrawPen, ThinPensFadeInsteadOfThinningAndWidthsRoundHalfAway)
{
    CDrawPen pen;
    pen.Set(CDrawColor(10, 20, 30, 200), 0.5f, 2);
    EXPECT_FLOAT_EQ(pen.width, 1.0f);
    // Width 0.5 is raised to 1 and the alpha scaled by the same factor: 200 * 0.5 = 100.
    EXPECT_EQ(pen.color.alpha, 100);
    EXPECT_EQ(pen.dash, 2);
    pen.Set(CDrawColor(10, 20, 30, 200), 2.5f, 0);
    // Set starts from the colour it is given, so the earlier fading does not carry over.
    EXPECT_EQ(pen.color.alpha, 200);
    EXPECT_EQ(pen.GetRoundedWidth(), 3);
    pen.width = -2.5f;
    EXPECT_EQ(pen.GetRoundedWidth(), -3);
    pen.width = 2.4f;
    EXPECT_EQ(pen.GetRoundedWidth(), 2);
}

TEST(DrawColor, ConstructorsTakeTheirDocumentedOrder)
{
    CDrawColor opaqueBlack;
    EXPECT_EQ(opaqueBlack.alpha, 255);
    CDrawColor c(1, 2, 3, 4); // red, green, blue, alpha
    EXPECT_EQ(c.red, 1);
    EXPECT_EQ(c.alpha, 4);
    // Both constructors take four numbers, so arguments in the wrong order still compile and only
    // change the colour.
    CDrawBrush brush(4, 1, 2, 3); // alpha first
    EXPECT_EQ(brush.color.alpha, 4);
    EXPECT_EQ(brush.color.red, 1);
}

// Every character is 10 wide (10.2 for "w") and 13 high: the wrapping
// rules can be checked with exact numbers.
class FixedMeasure : public GDIDraw {
public:
    bool MeasureText(const std::wstring& text, CFontStyle*, float size[2], bool) override
    {
        // Only the exact text "w" measures 10.2; a w inside a longer text counts 10. Empty text is
        // 0 wide but still 13 high.
        size[0] = text == L"w" ? 10.2f : 10.0f * float(text.size());
        size[1] = 13.0f;
        return true;
    }
};

struct Wrapped {
    std::vector<CTextLine> lines;
    CTextSize size;
    int lineHeight = 0;
};

// Runs the wrapping of GDIDraw on top of the fixed sizes. No DC is set, so this works only while
// the wrapping needs nothing but MeasureText from the drawing side.
Wrapped Wrap(const std::wstring& text, int maxWidth, int align = 0)
{
    FixedMeasure draw;
    CFontStyle font;
    Wrapped out;
    out.size = draw.MeasureWrappedText(out.lines, text, L"", maxWidth, &font, out.lineHeight, align);
    return out;
}

TEST(WrappedText, EmptyTextLineFeedsAndTabs)
{
    Wrapped empty = Wrap(L"", 100);
    ASSERT_EQ(empty.lines.size(), 1u);
    EXPECT_EQ(empty.lines[0].text, L"");
    // The reported width is one more than the widest line: 0 + 1 here, and 10 + 1 for "a\nb"
    // below.
    EXPECT_EQ(empty.size.width, 1);
    EXPECT_EQ(empty.size.height, 13);
    EXPECT_EQ(empty.lineHeight, 13);

    Wrapped two = Wrap(L"a\nb", 100);
    ASSERT_EQ(two.lines.size(), 2u);
    EXPECT_EQ(two.lines[0].text, L"a");
    // The flag marks a line ended by a line feed, so the last line has 0.
    EXPECT_EQ(two.lines[0].newline, 1);
    EXPECT_EQ(two.lines[1].text, L"b");
    EXPECT_EQ(two.lines[1].newline, 0);
    EXPECT_EQ(two.size.width, 11);
    EXPECT_EQ(two.size.height, 26);

    Wrapped tab = Wrap(L"\tx", 100);
    ASSERT_EQ(tab.lines.size(), 1u);
    // A tab becomes four blanks, which makes five characters and a width of 50.
    EXPECT_EQ(tab.lines[0].text, L"    x");
    EXPECT_FLOAT_EQ(tab.lines[0].width, 50);
}

TEST(WrappedText, WrapsForWidthAndReportsTheMaximumWidth)
{
    Wrapped single = Wrap(L"w", 5);
    // A character wider than the limit still gets its line, as each line must take at least one
    // character for the wrapping to advance.
    ASSERT_EQ(single.lines.size(), 1u);
    EXPECT_EQ(single.lines[0].text, L"w");
    EXPECT_EQ(single.size.width, 5);

    Wrapped wrapped = Wrap(L"abcdefg", 35);
    ASSERT_EQ(wrapped.lines.size(), 3u);
    EXPECT_EQ(wrapped.lines[0].text, L"abc");
    EXPECT_EQ(wrapped.lines[2].text, L"g");
    // A width of 35 holds three characters. Once text wraps, the size reports the limit of 35, not
    // the 30 of the widest line; the height is 3 * 13.
    EXPECT_EQ(wrapped.size.width, 35);
    EXPECT_EQ(wrapped.size.height, 39);

    // The vector starts with one entry, so a caller that reuses it must clear it first.
    std::vector<CTextLine> kept(1);
    FixedMeasure draw;
    CFontStyle font;
    int lineHeight = 0;
    draw.MeasureWrappedText(kept, L"ab", L"", 100, &font, lineHeight, 0);
    EXPECT_EQ(kept.size(), 2u); // appended, not cleared
}

// A limit of 55 holds five characters, so "ab cd" just fits. In the comma case two characters fit,
// but the comma may not start a line and takes the character before it down, giving lines of one,
// two and one.
TEST(WrappedText, BreaksWhereABrowserBreaks)
{
    struct Case {
        const wchar_t* text;
        int maxWidth;
        std::vector<std::wstring> lines;
    };
    // Every character is 10 wide.
    const Case cases[] = {
        {L"ab cd ef", 55, {L"ab cd", L"ef"}},                   // at blanks, never inside a word
        {L"ab  cd", 30, {L"ab", L"cd"}},                        // blanks hang at the line's end
        {L"abcdefgh ij", 35, {L"abc", L"def", L"gh", L"ij"}},   // a word longer than the line breaks
        {L"ab abcdefgh", 35, {L"ab", L"abc", L"def", L"gh"}},   // ... on a line of its own first
        {L"\u4E2D\u6587\u5B57\u7B26", 25, {L"\u4E2D\u6587", L"\u5B57\u7B26"}},  // between CJK characters
        {L"\u4E2D\u6587\uFF0C\u5B57", 25, {L"\u4E2D", L"\u6587\uFF0C", L"\u5B57"}},  // never before a comma
        {L"\u300C\u4E2D\u6587", 25, {L"\u300C\u4E2D", L"\u6587"}},  // never after an opening bracket
        {L"ab\u4E2D", 25, {L"ab", L"\u4E2D"}},                   // between Latin and CJK
        {L"well-known", 55, {L"well-", L"known"}},              // after a hyphen inside a word
        {L"a -1", 25, {L"a", L"-1"}},                           // not after a leading hyphen
        {L"  ab", 100, {L"  ab"}},                              // leading blanks stay
    };
    for (const Case& c : cases) {
        Wrapped wrapped = Wrap(c.text, c.maxWidth);
        std::vector<std::wstring> lines;
        for (const CTextLine& line : wrapped.lines)
            lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(WrappedText, AlignmentOffsets)
{
    // "abcd" is 40 wide and leaves 60 of the 100 free: centring takes half of that, right
    // alignment all of it.
    EXPECT_EQ(Wrap(L"abcd", 100, TextAlign::Center).lines[0].xOffset, 30);
    EXPECT_EQ(Wrap(L"abcd", 100, TextAlign::Right).lines[0].xOffset, 60);
    EXPECT_EQ(Wrap(L"abcd", 100, TextAlign::Left).lines[0].xOffset, 0);
}

TEST(MeasureCeil, RoundsBothSidesUp)
{
    FixedMeasure draw;
    CFontStyle font;
    int size[2] = {0, 0};
    ASSERT_TRUE(draw.MeasureTextCeil(L"w", &font, size, false));
    // 10.2 goes up to 11, while the whole number 13 stays as it is.
    EXPECT_EQ(size[0], 11);
    EXPECT_EQ(size[1], 13);
}

// Maps points through the current transform of a GDIDraw. The members are destroyed in reverse
// order, so draw_ goes before the DC it was given, and the DC before its bitmap; keep the
// declarations in this order.
class TransformTest : public ::testing::Test {
protected:
    TransformTest() : target_(100, 100, gfx::PixelFormat::Rgb24)
    {
        dc_.SelectBitmap(&target_);
        draw_.SetDC(&dc_);
    }
    gfx::PointF Map(float x, float y) { return draw_.GetGraphics()->GetTransform().TransformPoint({x, y}); }

    gfx::Bitmap target_;
    gfx::MemoryDC dc_;
    GDIDraw draw_;
};

TEST_F(TransformTest, TranslateOnlyAndEmptyTransforms)
{
    CTransformStyle move;
    move.translate = std::make_unique<CTranslateValue>();
    move.translate->x.value = 5;
    move.translate->x.unit = UnitCode::Px;
    draw_.SetElementTransform(10, 10, 0, 0, &move);
    gfx::PointF p = Map(1, 2);
    EXPECT_FLOAT_EQ(p.x, 6);
    EXPECT_FLOAT_EQ(p.y, 2);

    CTransformStyle none;
    none.scale = std::make_unique<CFloatPair>(); // (0, 0) counts as absent
    draw_.ApplyStyleTransform(10, 10, 40, 40, &none);
    // The 5 pixel move from above is gone too, so a call replaces the earlier transform and does
    // not add to it.
    EXPECT_TRUE(draw_.GetGraphics()->GetTransform().IsIdentity());
}

TEST_F(TransformTest, RotationScaleAndSkewAboutTheOrigin)
{
    CTransformStyle turn;
    turn.rotate = 90;
    draw_.SetElementTransform(40, 40, 10, 10, &turn); // about (50, 50)
    // The point lies 10 right of the origin (40 + 10, 40 + 10); a turn of 90 degrees puts it 10
    // below, at (50, 60), which is clockwise with y pointing down.
    gfx::PointF p = Map(60, 50);
    EXPECT_NEAR(p.x, 50, 1e-3);
    EXPECT_NEAR(p.y, 60, 1e-3);

    // The origin keyword centre of a 20 x 20 box at (40, 40) is (50, 50).
    CTransformStyle grow;
    grow.scale = std::make_unique<CFloatPair>(CFloatPair{2, 2});
    draw_.ApplyStyleTransform(40, 40, 20, 20, &grow);
    p = Map(60, 50);
    // The offset of 10 from the centre doubles to 20, giving 70, while the centre itself stays in
    // place.
    EXPECT_NEAR(p.x, 70, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);
    p = Map(50, 50);
    EXPECT_NEAR(p.x, 50, 1e-3);

    CTransformStyle lean;
    lean.skew = std::make_unique<CFloatPair>(CFloatPair{45, 0});
    draw_.SetElementTransform(0, 0, 0, 0, &lean);
    p = Map(0, 10);
    // A skew of 45 degrees in x adds y * tan(45°) to x, so 10 down also means 10 to the right.
    EXPECT_NEAR(p.x, 10, 1e-3);
    EXPECT_NEAR(p.y, 10, 1e-3);

    // The skew is still set at this point, so the identity below comes from BeginScene.
    draw_.BeginScene();
    EXPECT_TRUE(draw_.GetGraphics()->GetTransform().IsIdentity());
}

}
