/*
 * Checks the CSS value helpers: lengths, colours, keyword codes, corner radii, background offsets,
 * rectangle unions and the rounded path. Lengths are parsed first and get their pixel value in a
 * later step, which the radius and offset helpers do against the size passed to them. Resolved
 * radii are cached in the style table, so a test that wants new ones resets the cache. The path
 * tests ask cairo whether chosen points are filled instead of comparing path segments.
 */
#include "model/helpers/CssHelpers.h"
#include "model/helpers/RectHelpers.h"
#include "platform/gfx/GraphicsPath.h"

#include <cairo.h>

#include <gtest/gtest.h>

TEST(CssHelpers, ParseUnitValue)
{
    // intPart is cut towards zero and fracPart carries no sign: -3.25 gives -3 and 0.25, and -0.5
    // gives 0 and 0.5, so the sign of a small negative length survives in value alone. A bare
    // number keeps the unit Number but is written with "px". A blank before the unit, a missing
    // leading digit, an unlisted unit or a number too large leaves the length unset.
    struct Case {
        const wchar_t* text;
        std::int32_t unit;
        float value;
        std::int32_t intPart;
        float fracPart;
        const wchar_t* css;
    } cases[] = {
        {L" 12PX ", UnitCode::Px, 12, 12, 0, L"12px"},
        {L"-3.25%", UnitCode::Percent, -3.25f, -3, 0.25f, L"-3.25%"},
        {L"-0.5px", UnitCode::Px, -0.5f, 0, 0.5f, L"-0.5px"},
        {L"33.3333%", UnitCode::Percent, 33.3333f, 33, 0.3333f, L"33.3333%"},
        {L"12.5", UnitCode::Number, 12.5f, 12, 0.5f, L"12.5px"},
        {L"7", UnitCode::Number, 7, 7, 0, L"7px"},
        {L"AUTO", UnitCode::Auto, 0, 0, 0, L"auto"},
        {L"none", UnitCode::None, 0, 0, 0, L"none"},
        {L"Normal", UnitCode::Normal, 0, 0, 0, L"normal"},
        {L"min", UnitCode::Min, 0, 0, 0, L"min"},
        {L"MAX", UnitCode::Max, 0, 0, 0, L"max"},
        {L"12 px", UnitCode::Unset, 0, 0, 0, L""},
        {L"1.5em", UnitCode::Unset, 0, 0, 0, L""},
        {L".5px", UnitCode::Unset, 0, 0, 0, L""},
        {L"99999999999px", UnitCode::Unset, 0, 0, 0, L""},
        {L"", UnitCode::Unset, 0, 0, 0, L""},
    };
    for (const Case& c : cases) {
        CUnitValue length = ParseUnitValue(c.text);
        EXPECT_EQ(length.unit, c.unit) << c.text;
        EXPECT_FLOAT_EQ(length.value, c.value) << c.text;
        EXPECT_EQ(length.intPart, c.intPart) << c.text;
        EXPECT_FLOAT_EQ(length.fracPart, c.fracPart) << c.text;
        // Parsing leaves pixel at 0 even for px lengths; code that needs pixels has to resolve the
        // length first.
        EXPECT_EQ(length.pixel, 0.0f) << c.text;
        EXPECT_EQ(length.ToCssText(), c.css) << c.text;
    }
}

TEST(CssHelpers, LengthsFromPixelsAndPercent)
{
    // 50% of 300 resolves to 150. Setting 100 pixels keeps the percent unit and recomputes the
    // value against the same base, 100 / 300 * 100 = 33.3333.
    CUnitValue percent = ParseUnitValue(L"50%");
    ResolvePercent(&percent, 300);
    EXPECT_FLOAT_EQ(percent.pixel, 150);
    SetUnitValueFromPixels(percent, 100, 300);
    EXPECT_EQ(percent.unit, UnitCode::Percent);
    EXPECT_FLOAT_EQ(percent.pixel, 100);
    EXPECT_FLOAT_EQ(percent.value, 100.0f / 300.0f * 100);
    EXPECT_EQ(percent.intPart, 33);
    EXPECT_EQ(percent.ToCssText(), L"33.3333%");

    // A keyword length has nothing to resolve and stays at 0 pixels; setting it from pixels
    // replaces the keyword by a px length.
    CUnitValue automatic = ParseUnitValue(L"auto");
    ResolvePercent(&automatic, 300);
    EXPECT_EQ(automatic.pixel, 0);
    SetUnitValueFromPixels(automatic, 42, 300);
    EXPECT_EQ(automatic.unit, UnitCode::Px);
    EXPECT_EQ(automatic.intPart, 42);
    EXPECT_EQ(automatic.ToCssText(), L"42px");

    EXPECT_EQ(ResetUnitValue(nullptr, UnitCode::Px), nullptr);
    CBoxSides sides;
    sides.left = ParseUnitValue(L"3.5px");
    ResetBoxSides(sides, UnitCode::Auto);
    EXPECT_EQ(sides.left.unit, UnitCode::Auto);
    EXPECT_EQ(sides.left.value, 0);
    EXPECT_EQ(sides.bottom.unit, UnitCode::Auto);

    CUnitValue none = ParseUnitValue(L"none");
    CUnitValue px = ParseUnitValue(L"1px");
    EXPECT_TRUE(IsNoneMinMaxValue(&none));
    EXPECT_FALSE(IsNoneMinMaxValue(&px));
    EXPECT_FALSE(IsNoneMinMaxValue(nullptr));
}

TEST(CssHelpers, Colours)
{
    // Opaque colours are written with six digits and partly transparent ones with eight, where
    // alpha 128 becomes 80. Alpha 0 drops the red, green and blue values and gives "transparent",
    // while an unset colour gives an empty string.
    CColorRGBA red = CColorRGBA::FromRGBA(255, 0, 16, 255);
    EXPECT_EQ(ColorToCss(&red), L"#ff0010");
    EXPECT_EQ(FormatCssColor(CColorRGBA::FromRGBA(255, 0, 16, 128)), L"#ff001080");
    EXPECT_EQ(FormatCssColor(CColorRGBA::FromRGBA(255, 0, 16, 0)), L"transparent");
    EXPECT_EQ(ColorToCss(nullptr), L"");
    CColorRGBA unset;
    EXPECT_EQ(ColorToCss(&unset), L"");

    // Short forms double each digit, so "#abc" becomes aa bb cc, which is 170, 187, 204, and the
    // fourth digit of "#1234" becomes alpha 0x44. The leading "#" may be missing. Five digits fit
    // no form and are refused.
    struct Case {
        const wchar_t* text;
        bool ok;
        int r, g, b, a;
    } cases[] = {
        {L"#abc", true, 170, 187, 204, 255},
        {L"ff000080", true, 255, 0, 0, 128},
        {L" #00ff00# ", true, 0, 255, 0, 255},
        {L"#1234", true, 0x11, 0x22, 0x33, 0x44},
        {L"000", true, 0, 0, 0, 255},
        {L"12345", false, 0, 0, 0, 0},
        {L"zz0000", false, 0, 0, 0, 0},
        {L"0x0000", false, 0, 0, 0, 0},
        {L"", false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The odd starting colour shows that a refused text leaves the output as it was.
        CColorRGBA color = CColorRGBA::FromRGBA(1, 2, 3, 4);
        EXPECT_EQ(ParseHexColor(c.text, color), c.ok) << c.text;
        CColorRGBA expected = c.ok ? CColorRGBA::FromRGBA(c.r, c.g, c.b, c.a) : CColorRGBA::FromRGBA(1, 2, 3, 4);
        EXPECT_TRUE(color.Equals(expected)) << c.text;
    }

    // The second argument scales the colour's own alpha: 128 * 128 / 255 is about 64, hence 0x40
    // in the top byte. An unset colour turns into opaque black.
    EXPECT_EQ(ToGdiplusColor(unset, 255).argb, 0xFF000000u);
    EXPECT_EQ(ToGdiplusColor(CColorRGBA::FromRGBA(1, 2, 3, 200), 255).argb, 0xC8010203u);
    EXPECT_EQ(ToGdiplusColor(CColorRGBA::FromRGBA(1, 2, 3, 255), 128).argb, 0x80010203u);
    EXPECT_EQ(ToGdiplusColor(CColorRGBA::FromRGBA(1, 2, 3, 128), 128).argb, 0x40010203u);
}

TEST(CssHelpers, KeywordCodes)
{
    EXPECT_EQ(BorderStyleName(2), L"Dotted");
    EXPECT_EQ(BorderStyleName(-1), L"None");
    // The blanks around the name check trimming as well as the round trip. The codes are not
    // consecutive, and 3 has no name.
    for (int code : {1, 2, 4, 8, 16, 100, 101})
        EXPECT_EQ(ParsePositionKey(L" " + PositionKeyName(code) + L" "), code);
    EXPECT_EQ(ParsePositionKey(L"CENTER"), PositionKey::Center);
    EXPECT_EQ(PositionKeyName(3), L"");
    EXPECT_EQ(ParsePositionKey(L"middle"), 0);

    // An unset weight writes nothing, so the caller's earlier text remains; it must not be read as
    // a result.
    std::wstring text = L"untouched";
    FontWeightToCss(FontWeight::Unset, text);
    EXPECT_EQ(text, L"untouched");
    FontWeightToCss(600, text);
    EXPECT_EQ(text, L"600");
    FontWeightToCss(FontWeight::Bold, text);
    EXPECT_EQ(text, L"bold");
    FontWeightToCss(FontWeight::Inherit, text);
    EXPECT_EQ(text, L"inherit");

    CFontStyle font;
    EXPECT_EQ(GetGdiplusFontStyle(font), 0);
    font.weight = 700;
    font.italic = 1;
    font.lineThrough = 1;
    EXPECT_EQ(GetGdiplusFontStyle(font), kFontBold | kFontItalic | kFontStrikeout);
    // 700 counted as bold above, but 600 does not, although it is heavier than normal text.
    font.weight = 600;
    font.underline = 1;
    EXPECT_EQ(GetGdiplusFontStyle(font), kFontItalic | kFontUnderline | kFontStrikeout);
}

namespace css_helpers_test {

// The corners go clockwise from the top left, the order in which the resolved array lists them
// too.
CStyleTable WithRadii(const wchar_t* tl, const wchar_t* tr, const wchar_t* br, const wchar_t* bl)
{
    CStyleTable style;
    style.radius = std::make_unique<CRadiusStyle>();
    style.radius->topLeft = ParseUnitValue(tl);
    style.radius->topRight = ParseUnitValue(tr);
    style.radius->bottomRight = ParseUnitValue(br);
    style.radius->bottomLeft = ParseUnitValue(bl);
    return style;
}

TEST(CssHelpers, OverlappingRadiiShrinkTogether)
{
    // The two 30px corners on the right edge need 60 of its 40 pixels, so the radii shrink by 40 /
    // 60 to 20. The array holds a horizontal and a vertical radius per corner, which is why the
    // expected values come in pairs.
    const float f = 40.0f / 60.0f;
    {
        CStyleTable style = WithRadii(L"0", L"30px", L"30px", L"0");  // the right edge overlaps
        const auto* radii = ResolveCornerRadii(&style, 100, 40, 1);
        ASSERT_NE(radii, nullptr);
        std::array<float, 8> expected{0, 0, 30 * f, 30 * f, 30 * f, 30 * f, 0, 0};
        for (size_t i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ((*radii)[i], expected[i]) << i;
    }
    {
        // The top edge has room for 60 of its 100 pixels, but the left and right edges do not. The
        // smallest factor applies to the four corners alike, which keeps them circular.
        CStyleTable style = WithRadii(L"30px", L"30px", L"30px", L"30px");
        const auto* radii = ResolveCornerRadii(&style, 100, 40, 1);
        for (float r : *radii)
            EXPECT_FLOAT_EQ(r, 30 * f);
    }
    {
        // Percent corners resolve against each side; 50% of 100 x 40 fits.
        CStyleTable style = WithRadii(L"50%", L"0", L"0", L"0");
        // The last argument scales the result: 50% of 100 is 50 and doubles to 100, 50% of 40 is
        // 20 and doubles to 40.
        const auto* radii = ResolveCornerRadii(&style, 100, 40, 2);
        EXPECT_FLOAT_EQ((*radii)[0], 100);
        EXPECT_FLOAT_EQ((*radii)[1], 40);
        EXPECT_FLOAT_EQ((*radii)[2], 0);
    }
}

TEST(CssHelpers, CornerRadiiAreCachedUntilTheCacheIsFreed)
{
    CStyleTable style = WithRadii(L"10px", L"10px", L"10px", L"10px");
    const auto* first = ResolveCornerRadii(&style, 100, 100, 1);
    // Size and scale are ignored once radii are cached: a box of 5 x 5 at scale 3 still gets the
    // radii of the first call. Whoever changes the size, the scale or the radii has to reset
    // radiiCache; after that, 10px at scale 3 gives 30.
    const auto* again = ResolveCornerRadii(&style, 5, 5, 3);
    EXPECT_EQ(first, again);
    EXPECT_FLOAT_EQ((*again)[0], 10);
    style.radiiCache.reset();
    EXPECT_FLOAT_EQ((*ResolveCornerRadii(&style, 100, 100, 3))[0], 30);

    CStyleTable plain;
    EXPECT_EQ(ResolveCornerRadii(&plain, 10, 10, 1), nullptr);
    EXPECT_EQ(ResolveCornerRadii(nullptr, 10, 10, 1), nullptr);
}

TEST(CssHelpers, BackgroundPositionOffsets)
{
    // A keyword outranks the length, so Left with "5px" still gives 0. Without a keyword, a
    // percentage is taken of the 200 passed in, 25% being 50, and px or bare numbers are used as
    // they are, negative ones included.
    struct Case {
        std::int32_t keyword;
        const wchar_t* length;
        float offset;
    } cases[] = {
        {PositionKey::Left, L"5px", 0},  {PositionKey::Top, L"", 0},        {PositionKey::Right, L"", 200},
        {PositionKey::Bottom, L"", 200}, {PositionKey::Center, L"", 100},   {PositionKey::None, L"25%", 50},
        {PositionKey::None, L"-7px", -7}, {PositionKey::None, L"3", 3},
    };
    for (const Case& c : cases) {
        CBackgroundPosition position{c.keyword, ParseUnitValue(c.length)};
        EXPECT_FLOAT_EQ(ResolvePositionOffset(position, 200), c.offset) << c.keyword << L" " << c.length;
    }
}

TEST(RectHelpers, ZeroRectanglesCountForNothing)
{
    CIntRect zero;
    CIntRect a{5, 5, 10, 10};
    CIntRect b{-2, 7, 8, 20};
    EXPECT_TRUE(IsRectZero(nullptr));
    EXPECT_TRUE(IsRectZero(&zero));
    EXPECT_FALSE(IsRectZero(&a));
    // If the zero rectangle took part as a real one, the union would be stretched to the origin
    // and start at 0, 0 instead of 5, 5.
    CIntRect u = UnionRects(zero, a);
    EXPECT_EQ((std::array<int, 4>{u.left, u.top, u.right, u.bottom}), (std::array<int, 4>{5, 5, 10, 10}));
    u = UnionRects(a, zero);
    EXPECT_EQ((std::array<int, 4>{u.left, u.top, u.right, u.bottom}), (std::array<int, 4>{5, 5, 10, 10}));
    u = UnionRects(a, b);
    EXPECT_EQ((std::array<int, 4>{u.left, u.top, u.right, u.bottom}), (std::array<int, 4>{-2, 5, 10, 20}));
}

// Whether a point lies inside the path, as a fill would decide.
class PathProbe {
public:
    // The one-pixel surface is there because a cairo context needs a target. cairo_in_fill
    // disregards the surface's size, so points far outside that pixel can be tested.
    PathProbe()
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)), cr_(cairo_create(surface_))
    {
    }
    ~PathProbe()
    {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    bool Inside(const gfx::GraphicsPath& path, double x, double y)
    {
        // The context keeps its current path between calls, so without this a probe would also
        // test the shapes added before.
        cairo_new_path(cr_);
        path.AppendTo(cr_);
        return cairo_in_fill(cr_, x, y);
    }

private:
    // Must stay declared before cr_: members are initialised in declaration order, and cr_ is
    // created from this surface.
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

TEST(CssHelpers, RoundRectPathRoundsOnlyCornersOfAWholePixelOrMore)
{
    // The rectangle is given as x, y, width and height, so its right edge is 110 and its bottom
    // edge 60, and the probes lie one pixel inside the corners. A radius of 20 cuts such a point
    // off; one of 0.5 is below a whole pixel and leaves the corner sharp.
    CStyleTable style = WithRadii(L"20px", L"0.5px", L"20px", L"0");
    gfx::GraphicsPath path;
    AddRoundRectPath(&style, path, {10, 10, 100, 50});
    PathProbe probe;
    EXPECT_FALSE(probe.Inside(path, 11, 11));   // rounded top-left
    EXPECT_TRUE(probe.Inside(path, 109, 11));   // sharp top-right (0.5px)
    EXPECT_FALSE(probe.Inside(path, 109, 59));  // rounded bottom-right
    EXPECT_TRUE(probe.Inside(path, 11, 59));    // sharp bottom-left
    EXPECT_TRUE(probe.Inside(path, 60, 30));
    EXPECT_TRUE(probe.Inside(path, 30, 11));    // the arc ends where the edge starts
}

TEST(CssHelpers, RoundRectPathNeedsARadius)
{
    CStyleTable plain;
    gfx::GraphicsPath path;
    // Without radii nothing is added, not even a plain rectangle, so the caller has to handle that
    // case itself.
    AddRoundRectPath(&plain, path, {0, 0, 10, 10});
    EXPECT_TRUE(path.IsEmpty());
}

}
