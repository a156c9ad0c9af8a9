/*
 * Checks the small value records of the model without any element or page around them. Lengths and
 * colours are built, turned into CSS text and compared, and border sides build on both, since a
 * side is drawn only when its style, width and colour are all set. The last tests fix the values a
 * freshly constructed record holds and check that plain assignment carries fields over. Those
 * starting values matter to callers, because they are how a record says that nothing was chosen.
 */
#include <gtest/gtest.h>

#include "model/CBorderSide.h"
#include "model/CBorderStyle.h"
#include "model/CColorRGBA.h"
#include "model/CFontStyle.h"
#include "model/CImageAttr.h"
#include "model/CPageData.h"
#include "model/CShadowStyle.h"
#include "model/CStyleTable.h"
#include "model/CTransformOrigin.h"
#include "model/CUnitValue.h"
#include "model/helpers/CssHelpers.h"

namespace records_test {

// The parts are stored exactly as given and need not agree with each other, so a case can pair a
// whole part of 0 with a value of -0.5. The pixel field keeps its default.
CUnitValue Length(std::int32_t unit, std::int32_t intPart, float fracPart, float value)
{
    CUnitValue length;
    length.unit = unit;
    length.intPart = intPart;
    length.fracPart = fracPart;
    length.value = value;
    return length;
}

struct CssCase {
    CUnitValue length;
    int offset;
    const wchar_t* css;
};

TEST(UnitValueTest, CssTextOfLengths)
{
    // The offset is added to the number before printing, so 10 with offset 5 gives 15px. At most
    // four decimals are kept and trailing zeros are dropped: 33.333333 becomes 33.3333 while 33.25
    // stays. Number prints as px, keyword units print their word whatever the number, and unset or
    // unknown units give empty text.
    const CssCase cases[] = {
        {Length(UnitCode::Px, 12, 0.5f, 12.5f), 0, L"12.5px"},
        {Length(UnitCode::Percent, 33, 0.333333f, 33.333333f), 0, L"33.3333%"},
        {Length(UnitCode::Percent, 33, 0.25f, 33.25f), 0, L"33.25%"},
        {Length(UnitCode::Number, 10, 0.0f, 10.0f), 0, L"10px"},
        {Length(UnitCode::Px, 10, 0.0f, 10.0f), 5, L"15px"},
        {Length(UnitCode::Px, 0, 0.0f, 0.0f), 0, L"0px"},
        {Length(UnitCode::Px, -7, 0.0f, -7.0f), 0, L"-7px"},
        {Length(UnitCode::Max, 0, 0.0f, 0.0f), 0, L"max"},
        {Length(UnitCode::None, 0, 0.0f, 0.0f), 0, L"none"},
        {Length(UnitCode::Normal, 0, 0.0f, 0.0f), 0, L"normal"},
        {Length(UnitCode::Auto, 0, 0.0f, 0.0f), 0, L"auto"},
        {Length(UnitCode::Min, 0, 0.0f, 0.0f), 0, L"min"},
        {Length(UnitCode::Unset, 12, 0.0f, 12.0f), 0, L""},
        {Length(9, 12, 0.0f, 12.0f), 0, L""},
        {Length(-1, 12, 0.0f, 12.0f), 0, L""},
    };
    for (const CssCase& c : cases)
        EXPECT_EQ(c.length.ToCssText(c.offset), c.css) << "unit " << c.length.unit;
}

// The sign and rounding cases: a fraction that rounds up carries into the
// whole part, and negative numbers keep their sign and fraction whichever
// way the parts were split.
TEST(UnitValueTest, FormatNumberKeepsSignAndCarries)
{
    // The float nearest 33.9999999 is 34 itself, so that row prints 34, while 33.99999 stays below
    // 34 and is cut to 33.9999. The sign comes from the value: -3 with 0.25 means -3.25, not
    // -2.75, and adding the offset 5 gives 1.75.
    const CssCase cases[] = {
        {Length(UnitCode::Percent, 33, 0.9999999f, 33.9999999f), 0, L"34"},
        {Length(UnitCode::Px, 33, 0.99999f, 33.99999f), 0, L"33.9999"},
        {Length(UnitCode::Px, 33, 0.00001f, 33.00001f), 0, L"33"},
        {Length(UnitCode::Px, 0, 0.5f, -0.5f), 0, L"-0.5"},
        {Length(UnitCode::Px, 0, -0.5f, -0.5f), 0, L"-0.5"},
        {Length(UnitCode::Percent, -3, 0.25f, -3.25f), 0, L"-3.25"},
        {Length(UnitCode::Percent, -3, -0.25f, -3.25f), 0, L"-3.25"},
        {Length(UnitCode::Px, 0, 0.5f, 0.5f), 0, L"0.5"},
        {Length(UnitCode::Px, -3, 0.25f, -3.25f), 5, L"1.75"},
        {Length(UnitCode::Px, 0, 0.0f, 0.0f), -2, L"-2"},
    };
    for (const CssCase& c : cases)
        EXPECT_EQ(c.length.FormatNumber(c.offset), c.css)
            << c.length.intPart << " + " << c.length.fracPart << " offset " << c.offset;
}

// What the user types comes back unchanged, signs and fractions included.
TEST(UnitValueTest, ParsedLengthsPrintAsTyped)
{
    for (const wchar_t* text : {L"12.5px", L"33.25%", L"-0.5px", L"-3.25%", L"-12px", L"0px", L"auto"})
        EXPECT_EQ(ParseUnitValue(text).ToCssText(0), text);
    EXPECT_EQ(ParseUnitValue(L"7").ToCssText(0), L"7px");
    // Digits past the fourth decimal do not survive the round trip.
    EXPECT_EQ(ParseUnitValue(L"33.333333%").ToCssText(0), L"33.3333%");

    CUnitValue fromPixels;
    fromPixels.unit = UnitCode::Percent;
    // -13 pixels of 400 is -13 / 400 * 100 = -3.25 percent.
    SetUnitValueFromPixels(fromPixels, -13, 400);
    EXPECT_EQ(fromPixels.ToCssText(0), L"-3.25%");
}

TEST(UnitValueTest, EqualityIgnoresTheSplitParts)
{
    CUnitValue a = Length(UnitCode::Px, 12, 0.5f, 12.5f);
    // Whole and fractional parts differ here, but the value 12.5 and the unit match, which is
    // enough. The pixel field does take part, as the next change shows.
    CUnitValue b = Length(UnitCode::Px, 3, 0.25f, 12.5f);
    EXPECT_TRUE(a.Equals(b));
    b.pixel = 1.0f;
    EXPECT_FALSE(a.Equals(b));
    b = a;
    b.unit = UnitCode::Percent;
    EXPECT_FALSE(a.Equals(b));
    a.Clear();
    EXPECT_TRUE(a.Equals(CUnitValue()));
    // Equals ignores the whole part, so its reset needs a check of its own.
    EXPECT_EQ(a.intPart, 0);
}

TEST(ColorTest, CssText)
{
    // An unset colour gives no text at all, whereas four zero channels are a chosen colour and
    // print as transparent.
    EXPECT_EQ(CColorRGBA().ToCssString(), L"");
    EXPECT_EQ(CColorRGBA::FromRGBA(0, 0, 0, 0).ToCssString(), L"transparent");
    EXPECT_EQ(CColorRGBA::FromRGBA(255, 0, 16, 255).ToCssString(), L"#ff0010");
    // Alpha is written only when it is below 255; here 128 adds the digits 80.
    EXPECT_EQ(CColorRGBA::FromRGBA(255, 0, 16, 128).ToCssString(), L"#ff001080");
}

TEST(ColorTest, ConstructionAndPacking)
{
    const CColorRGBA unset;
    EXPECT_EQ(unset.unset, 1);
    EXPECT_FALSE(unset.IsTransparent());

    const CColorRGBA fromInts = CColorRGBA::FromRGBA(0x1FF, 2, 3, 4);
    EXPECT_EQ(fromInts.red, 0xFF);
    EXPECT_EQ(fromInts.unset, 0);

    // From the high byte down the packed order is alpha, blue, green, red, so the lowest byte 0x30
    // is the red one.
    const CColorRGBA packed = CColorRGBA::FromPacked(0x80102030ull);
    EXPECT_EQ(packed.red, 0x30);
    EXPECT_EQ(packed.green, 0x20);
    EXPECT_EQ(packed.blue, 0x10);
    EXPECT_EQ(packed.alpha, 0x80);
    EXPECT_EQ(packed.ToPacked(), 0x80102030ull);

    // A COLORREF also keeps red in its lowest byte and has no alpha, which is why alpha is passed
    // separately.
    const CColorRGBA fromRef = CColorRGBA::FromColorRef(0x00332211u, 200);
    EXPECT_TRUE(fromRef.Equals(CColorRGBA::FromRGBA(0x11, 0x22, 0x33, 200)));
    EXPECT_FALSE(fromRef.Equals(CColorRGBA::FromRGBA(0x11, 0x22, 0x33, 201)));

    // The flag is part of equality: the same four channels differ once one side is marked unset.
    CColorRGBA sameBytesUnset = fromRef;
    sameBytesUnset.unset = 1;
    EXPECT_FALSE(fromRef.Equals(sameBytesUnset));
}

TEST(BorderSideTest, NoneAndEquality)
{
    CBorderSide drawn;
    drawn.style = BorderLine::Solid;
    drawn.width = Length(UnitCode::Px, 1, 0.0f, 1.0f);
    drawn.color = CColorRGBA::FromRGBA(0, 0, 0, 255);
    EXPECT_FALSE(drawn.IsNone());

    // Each copy lacks exactly one of the three parts, which shows that any single gap makes the
    // side none.
    CBorderSide noStyle = drawn;
    noStyle.style = BorderLine::Unset;
    CBorderSide noWidth = drawn;
    noWidth.width.unit = UnitCode::Unset;
    CBorderSide noColor = drawn;
    noColor.color = CColorRGBA();
    for (const CBorderSide* none : {&noStyle, &noWidth, &noColor})
        EXPECT_TRUE(none->IsNone());

    // Two none sides are equal whatever their widths and colours.
    noWidth.color = CColorRGBA::FromRGBA(9, 9, 9, 255);
    noWidth.style = BorderLine::Unset;
    EXPECT_TRUE(noStyle.Equals(noColor));
    EXPECT_TRUE(noWidth.Equals(noColor));
    EXPECT_FALSE(drawn.Equals(noStyle));

    CBorderSide dashed = drawn;
    dashed.style = BorderLine::Dashed;
    EXPECT_FALSE(drawn.Equals(dashed));
    CBorderSide copy = drawn;
    EXPECT_TRUE(drawn.Equals(copy));
}

TEST(RecordDefaultsTest, ConstructorsSetTheDefaults)
{
    const CTransformOrigin origin;
    EXPECT_EQ(origin.x.keyword, PositionKey::Center);
    EXPECT_EQ(origin.y.keyword, PositionKey::Center);
    EXPECT_EQ(origin.x.length.unit, UnitCode::Unset);
    // This is minus two to the power 31, which a float holds exactly, so an exact comparison
    // works.
    EXPECT_EQ(origin.y.length.pixel, -2147483648.0f);

    const CTransformStyle transform;
    EXPECT_EQ(transform.transitionTime, -1.0f);
    EXPECT_EQ(transform.translate, nullptr);

    const CBorderStyle border;
    EXPECT_EQ(border.allSides, 0);
    EXPECT_EQ(border.defaultBorder, 1);
    EXPECT_EQ(border.top.style, BorderLine::Unset);

    const CShadowStyle shadow;
    EXPECT_EQ(shadow.kind, 1);
    EXPECT_FALSE(shadow.color.IsSet());

    const CFontStyle font;
    // A size of -1 and an opacity of 100 stand for "not chosen"; the font merge lets the parent's
    // values replace them.
    EXPECT_EQ(font.size, -1);
    EXPECT_EQ(font.weight, FontWeight::Unset);
    EXPECT_EQ(font.opacity, 100);

    const CStyleTable style;
    EXPECT_EQ(style.radius, nullptr);
    EXPECT_EQ(style.border.defaultBorder, 1);
    EXPECT_FALSE(style.backgroundColor.IsSet());

    const CPageData page;
    EXPECT_EQ(page.version, 1.0f);
    EXPECT_EQ(page.zoom, 100);
    EXPECT_EQ(page.outputScript, 1);
    EXPECT_EQ(page.font, nullptr);
}

TEST(RecordDefaultsTest, FontAndImageAssignmentCopyEveryField)
{
    CFontStyle font;
    font.family = L"宋体";
    font.size = 14;
    font.weight = FontWeight::Bold;
    font.color = CColorRGBA::FromRGBA(1, 2, 3, 255);
    font.lineHeight = Length(UnitCode::Px, 20, 0.0f, 20.0f);
    CFontStyle copy;
    // Assigning to an existing object runs the assignment operator; an initialiser would run the
    // copy constructor instead.
    copy = font;
    EXPECT_EQ(copy.family, L"宋体");
    EXPECT_EQ(copy.weight, FontWeight::Bold);
    EXPECT_TRUE(copy.color.Equals(font.color));
    EXPECT_TRUE(copy.lineHeight.Equals(font.lineHeight));

    CImageAttr image;
    image.path = L"images\\a.png";
    image.width = 40;
    image.length = 7;
    CImageAttr imageCopy;
    // Plain assignment carries width and length, unlike CopyImageAttr, which leaves both at 0.
    imageCopy = image;
    EXPECT_EQ(imageCopy.path, image.path);
    EXPECT_EQ(imageCopy.width, 40);
    EXPECT_EQ(imageCopy.length, 7);
}

}
