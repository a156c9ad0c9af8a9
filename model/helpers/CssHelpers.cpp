/*
 * Converts CSS lengths, colours and keywords between text and numeric records, and resolves
 * percentages, positions and corner radii to pixels. The parsers trim their input first and signal
 * unusable text by an unset length, false or 0. For a rounded outline, AddRoundRectPath asks
 * ResolveCornerRadii, which runs ResolveRadius on each corner, shrinks overlapping radii and keeps
 * the result in the style record. Apart from constant tables, that cache is the one state kept
 * between calls, and it is filled on first use.
 */
#include "model/helpers/CssHelpers.h"

#include "model/CElemeBaseAttrModel.h"
#include "model/CPageData.h"
#include "model/CStyleTable.h"
#include "model/helpers/TextHelpers.h"
#include "platform/gfx/GraphicsPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <regex>

CUnitValue ParseUnitValue(const std::wstring& text)
{
    CUnitValue length;
    std::wstring lower = LowerCaseAZ(TrimText(text));
    static const std::pair<const wchar_t*, std::int32_t> kKeywords[] = {
        {L"auto", UnitCode::Auto}, {L"none", UnitCode::None}, {L"normal", UnitCode::Normal},
        {L"min", UnitCode::Min},   {L"max", UnitCode::Max},
    };
    for (const auto& [word, unit] : kKeywords) {
        if (lower == word) {
            length.unit = unit;
            return length;
        }
    }
    // Group 1 is the signed whole part, group 3 the fraction digits without the point, group 4 the
    // unit. The whole part is required, so ".5px" does not match.
    static const std::wregex kPattern(L"^(\\-?\\d+)(\\.(\\d+))?(px|%)?$", std::regex::ECMAScript | std::regex::icase);
    std::wsmatch match;
    if (!std::regex_match(lower, match, kPattern))
        return length;
    // wcstoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    long long whole = std::wcstoll(match[1].str().c_str(), nullptr, 10);
    if (errno == ERANGE || whole < INT_MIN || whole > INT_MAX)
        return length;
    std::wstring suffix = match[4].str();
    length.unit = suffix.empty() ? UnitCode::Number : suffix == L"px" ? UnitCode::Px : UnitCode::Percent;
    length.intPart = std::int32_t(whole);
    length.value = float(length.intPart);
    if (match[3].length() > 0) {
        std::wstring digits = match[3].str();
        length.fracPart = std::wcstof((L"0." + digits).c_str(), nullptr);
        // The value is read from the joined text and not summed from the two parts, because the
        // fraction is stored without a sign: for "-3.25" the sum would be -3 + 0.25 = -2.75, and
        // for "-0.5" the whole part 0 has lost the sign altogether.
        length.value = std::wcstof((match[1].str() + L"." + digits).c_str(), nullptr);
    }
    return length;
}

// Hands back the pointer it was given, so the call can be used inside an expression.
CUnitValue* ResetUnitValue(CUnitValue* length, std::int32_t unit)
{
    if (length) {
        length->pixel = 0;
        length->value = 0;
        length->intPart = 0;
        length->fracPart = 0;
        length->unit = unit;
    }
    return length;
}

void ResetBoxSides(CBoxSides& sides, std::int32_t unit)
{
    for (CUnitValue* side : {&sides.left, &sides.top, &sides.right, &sides.bottom})
        ResetUnitValue(side, unit);
}

bool IsNoneMinMaxValue(const CUnitValue* length)
{
    return length &&
           (length->unit == UnitCode::None || length->unit == UnitCode::Max || length->unit == UnitCode::Min);
}

void ResolvePercent(CUnitValue* length, float base)
{
    // Lengths in other units keep the pixel value they had; 25% of a base of 200 gives 50.
    if (length && length->unit == UnitCode::Percent)
        length->pixel = base * length->value / 100;
}

void SetUnitValueFromPixels(CUnitValue& length, int pixels, int base)
{
    length.pixel = float(pixels);
    // A percent length stays a percentage: 50 pixels on a base of 200 become value 25. The other
    // units, keywords included, turn into px below.
    if (length.unit == UnitCode::Percent) {
        float percent = float(pixels) / float(base) * 100;
        length.value = percent;
        length.intPart = std::int32_t(percent);
        length.fracPart = percent - float(length.intPart);
        return;
    }
    length.intPart = pixels;
    length.value = float(pixels);
    length.unit = UnitCode::Px;
}

void SetPixelLength(CUnitValue& length, int pixels)
{
    length.pixel = static_cast<float>(pixels);
    length.value = static_cast<float>(pixels);
    length.intPart = pixels;
    length.fracPart = 0.0f;
    length.unit = UnitCode::Px;
}

int GetContentWidth(const CElemeBaseAttrModel& element, bool includePadding)
{
    const CElemeBaseAttrModel* parent = element.parent;
    // At top level the page size is returned as it is, and includePadding has no effect.
    if (!parent)
        return element.page ? element.page->width : 0;
    float padding = includePadding ? parent->GetPaddingLeftRight() : 0;
    // The cast drops any fraction: a parent 300 wide with 2 of borders and 20.5 of padding leaves
    // 277.5, returned as 277.
    return int(float(parent->GetWidth() - parent->GetBorderLeftRight()) - padding);
}

int GetContentHeight(const CElemeBaseAttrModel& element, bool includePadding)
{
    const CElemeBaseAttrModel* parent = element.parent;
    if (!parent)
        return element.page ? element.page->height : 0;
    float padding = includePadding ? parent->GetPaddingTopBottom() : 0;
    return int(float(parent->GetHeight() - parent->GetBorderTopBottom()) - padding);
}

std::wstring ColorToCss(const CColorRGBA* color)
{
    return color ? color->ToCssString() : std::wstring();
}

std::wstring FormatCssColor(const CColorRGBA& color)
{
    return color.ToCssString();
}

bool ParseHexColor(const std::wstring& text, CColorRGBA& color)
{
    std::wstring digits = TrimText(text);
    size_t begin = digits.find_first_not_of(L'#');
    digits = begin == std::wstring::npos ? L"" : digits.substr(begin, digits.find_last_not_of(L'#') - begin + 1);

    // Pairs in the order alpha, red, green, blue.
    std::wstring pairs[4];
    switch (digits.size()) {
    case 3:
    case 4:
        // Short forms double each digit, so "#f80" reads as ff, 88, 00 with alpha FF. The colour
        // digits go to slots 1 to 3 because slot 0 is kept for alpha, which comes last in the
        // text.
        for (int i = 0; i < 3; ++i)
            pairs[i + 1] = std::wstring(2, digits[size_t(i)]);
        pairs[0] = digits.size() == 4 ? std::wstring(2, digits[3]) : L"FF";
        break;
    case 6:
    case 8:
        for (int i = 0; i < 3; ++i)
            pairs[i + 1] = digits.substr(size_t(i) * 2, 2);
        pairs[0] = digits.size() == 8 ? digits.substr(6, 2) : L"FF";
        break;
    default:
        return false;
    }
    int values[4];
    for (int i = 0; i < 4; ++i) {
        values[i] = int(std::wcstol(pairs[i].c_str(), nullptr, 16));
        // wcstol also returns 0 when it finds no hex digit, so a zero is believed only when the
        // pair is literally "00"; "zz" is rejected here. The out colour is assigned after all four
        // pairs pass, which leaves it untouched on failure.
        if (values[i] == 0 && pairs[i] != L"00")
            return false;
    }
    color = CColorRGBA::FromRGBA(values[1], values[2], values[3], values[0]);
    return true;
}

gfx::Color ToGdiplusColor(const CColorRGBA& color, int opacity)
{
    CColorRGBA drawn = color.IsSet() ? color : CColorRGBA::FromRGBA(0, 0, 0, 255);
    std::uint32_t alpha = drawn.alpha;
    // An opacity of 255 skips the float arithmetic and keeps the alpha exactly. Otherwise both are
    // taken as fractions of 255 and the result is cut to a whole number: alpha 128 at opacity 128
    // gives 64.
    if (opacity != 255) {
        float scaled = float(drawn.alpha) / 255.0f;
        scaled = scaled * float(opacity) / 255.0f;
        alpha = std::uint32_t(std::int32_t(scaled * 255.0f)) & 0xFF;
    }
    return gfx::Color(std::uint8_t(alpha), drawn.red, drawn.green, drawn.blue);
}

std::wstring BorderStyleName(int code)
{
    switch (code) {
    case 0: return L"Solid";
    case 1: return L"Dashed";
    case 2: return L"Dotted";
    default: return L"None";
    }
}

namespace {

// Read in both directions, by PositionKeyName and ParsePositionKey. The names must stay in lower
// case, because the parser lowers its input before comparing.
const std::pair<int, const wchar_t*> kPositionKeys[] = {
    {PositionKey::Left, L"left"},     {PositionKey::Top, L"top"},     {PositionKey::Right, L"right"},
    {PositionKey::Bottom, L"bottom"}, {PositionKey::Center, L"center"}, {PositionKey::Width, L"width"},
    {PositionKey::Height, L"height"},
};

}

std::wstring PositionKeyName(int code)
{
    for (const auto& [key, name] : kPositionKeys) {
        if (key == code)
            return name;
    }
    return L"";
}

int ParsePositionKey(const std::wstring& text)
{
    std::wstring lower = LowerCaseAZ(TrimText(text));
    for (const auto& [key, name] : kPositionKeys) {
        if (lower == name)
            return key;
    }
    return 0;
}

std::wstring RepeatCodeName(int code)
{
    static const wchar_t* const kNames[] = {L"no-repeat", L"repeat", L"repeat-x", L"repeat-y", L"inherit"};
    // The table starts at index 0 but the codes start at 1, hence the shift; the names must stay
    // in the order of the codes.
    return code >= BackgroundRepeat::NoRepeat && code <= BackgroundRepeat::Inherit ? kNames[code - 1] : L"";
}

void FontWeightToCss(int weight, std::wstring& text)
{
    switch (weight) {
    case FontWeight::Bold: text = L"bold"; break;
    case FontWeight::Normal: text = L"normal"; break;
    case FontWeight::Inherit: text = L"inherit"; break;
    case FontWeight::Unset: break;
    default: text = std::to_wstring(weight); break;
    }
}

int GetGdiplusFontStyle(const CFontStyle& font)
{
    int style = 0;
    // Bold may be held either as the numeric weight 700 or as the keyword code; other weights, 800
    // for one, do not set the bit.
    if (font.weight == 700 || font.weight == FontWeight::Bold)
        style |= kFontBold;
    if (font.italic == 1)
        style |= kFontItalic;
    if (font.underline == 1)
        style |= kFontUnderline;
    if (font.lineThrough == 1)
        style |= kFontStrikeout;
    return style;
}

void ResolveRadius(const CUnitValue& corner, float& horizontal, float& vertical, float width, float height,
                   float scale)
{
    // A percentage refers to the width horizontally and the height vertically, so 10% on a 200 by
    // 100 box gives radii of 20 and 10, an elliptical corner. Other units give the same radius
    // both ways.
    if (corner.unit == UnitCode::Percent) {
        horizontal = width * corner.value / 100 * scale;
        vertical = height * corner.value / 100 * scale;
    } else {
        horizontal = vertical = corner.value * scale;
    }
}

const std::array<float, 8>* ResolveCornerRadii(CStyleTable* style, float width, float height, float scale)
{
    if (!style || !style->radius)
        return nullptr;
    // Cached radii are returned whatever size and scale are passed now, so a change of radius,
    // size or scale takes effect only after the cache has been dropped. The returned pointer
    // belongs to the style record and lasts no longer than its cache.
    if (style->radiiCache)
        return style->radiiCache.get();
    const CRadiusStyle& radius = *style->radius;
    std::array<float, 8> radii{};
    const CUnitValue* corners[] = {&radius.topLeft, &radius.topRight, &radius.bottomRight, &radius.bottomLeft};
    for (size_t i = 0; i < 4; ++i)
        ResolveRadius(*corners[i], radii[i * 2], radii[i * 2 + 1], width, height, scale);

    // Where two radii of an edge add up to more than the edge, all radii
    // shrink by the same factor (the CSS rule for overlapping corners).
    float factor = 1.0f;
    // Edges without radii are skipped, which avoids a division by zero. The factor starts at 1 and
    // can only fall, so radii are never enlarged: two radii of 80 on an edge of 100 give 100 / 160
    // = 0.625, and each becomes 50.
    auto limit = [&factor](float edge, float first, float second) {
        if (first + second > 0)
            factor = std::min(factor, edge / (first + second));
    };
    limit(width, radii[0], radii[2]);   // top: top-left, top-right
    limit(height, radii[1], radii[7]);  // left: top-left, bottom-left
    limit(width, radii[6], radii[4]);   // bottom: bottom-left, bottom-right
    limit(height, radii[3], radii[5]);  // right: top-right, bottom-right
    for (float& r : radii)
        r *= factor;
    style->radiiCache = std::make_unique<std::array<float, 8>>(radii);
    return style->radiiCache.get();
}

void AddRoundRectPath(CStyleTable* style, gfx::GraphicsPath& path, const gfx::RectF& rect)
{
    path.StartFigure();
    const std::array<float, 8>* radii = ResolveCornerRadii(style, rect.width, rect.height, 1);
    // With no radii the path has a new figure started but nothing added to it, so a plain
    // rectangle is left to the caller. Past this point the style and its radius are known to be
    // non-null.
    if (!radii)
        return;
    const CRadiusStyle& radius = *style->radius;
    const float left = rect.x, top = rect.y, right = rect.Right(), bottom = rect.Bottom();
    // Each corner: its length, its point, and the box of its arc.
    struct Corner {
        const CUnitValue& length;
        float x, y;
        float boxWidth, boxHeight;
        float boxX, boxY;
        float startAngle;
    };
    const auto& r = *radii;
    // An arc is described by the box of its full ellipse, hence twice the radius in each
    // direction, pushed into its corner. The start angles 180, 270, 0 and 90 with a sweep of 90
    // make each arc end where the next side begins.
    const Corner corners[] = {
        {radius.topLeft, left, top, 2 * r[0], 2 * r[1], left, top, 180},
        {radius.topRight, right, top, 2 * r[2], 2 * r[3], right - 2 * r[2], top, 270},
        {radius.bottomRight, right, bottom, 2 * r[4], 2 * r[5], right - 2 * r[4], bottom - 2 * r[5], 0},
        {radius.bottomLeft, left, bottom, 2 * r[6], 2 * r[7], left, bottom - 2 * r[7], 90},
    };
    for (const Corner& corner : corners) {
        // The test uses the length as entered, not the resolved radius, so 0.5px counts as sharp.
        // The line of zero length puts the corner point itself on the outline, so that the
        // neighbouring sides meet there.
        if (corner.length.intPart < 1)
            path.AddLine(corner.x, corner.y, corner.x, corner.y);
        else
            path.AddArc(corner.boxX, corner.boxY, corner.boxWidth, corner.boxHeight, corner.startAngle, 90);
    }
    path.CloseFigure();
}

float ResolvePositionOffset(const CBackgroundPosition& position, float size)
{
    switch (position.keyword) {
    case PositionKey::Left:
    case PositionKey::Top:
        return 0;
    case PositionKey::Right:
    case PositionKey::Bottom:
        return size;
    case PositionKey::Center:
        return size / 2;
    default:
        // Without one of the handled keywords the length decides: 25% of a size of 80 gives 20,
        // while any other unit is used as a plain number, without regard to the size.
        return position.length.unit == UnitCode::Percent ? size * position.length.value / 100 : position.length.value;
    }
}
