#pragma once
// CSS lengths and colours between text and the model's records, the CSS
// keywords kept as codes, and percentages, background positions and corner
// radii resolved to pixels.
#include <array>
#include <cstdint>
#include <string>

#include "model/CBackgroundPosition.h"
#include "model/CBoxSides.h"
#include "model/CColorRGBA.h"
#include "model/CFontStyle.h"
#include "model/CStyleTable.h"
#include "model/CUnitValue.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

class CElemeBaseAttrModel;
namespace gfx {
class GraphicsPath;
}

// --- Lengths -------------------------------------------------------------------
// "auto", "none", "normal", "min", "max", or "^(-?\d+)(\.(\d+))?(px|%)?$"
// ignoring case and surrounding blanks: no unit gives a plain number (4). The
// sign stays with the value ("-0.5px" is -0.5; "-3.25%" is -3.25 with
// whole -3 and fraction 0.25). Anything else, or a whole part
// beyond the 32-bit range, gives an unset length.
CUnitValue ParseUnitValue(const std::wstring& text);
// Zeroes the numbers and sets the unit; null stays null.
CUnitValue* ResetUnitValue(CUnitValue* length, std::int32_t unit);
void ResetBoxSides(CBoxSides& sides, std::int32_t unit);
// Set and none, max or min.
bool IsNoneMinMaxValue(const CUnitValue* length);
// A percent length gets its pixel value from the base.
void ResolvePercent(CUnitValue* length, float base);
// Stores a pixel size, keeping a percent length in percent of the base.
void SetUnitValueFromPixels(CUnitValue& length, int pixels, int base);
// Makes the length a whole number of pixels, whatever its unit was.
void SetPixelLength(CUnitValue& length, int pixels);
// The room inside the element's parent (its page at top level): the parent's
// outer size less its borders and, when asked, its padding, in whole pixels.
int GetContentWidth(const CElemeBaseAttrModel& element, bool includePadding);
int GetContentHeight(const CElemeBaseAttrModel& element, bool includePadding);

// --- Colours ---------------------------------------------------------------------
// Empty for null or unset, "transparent" for alpha 0, else "#rrggbb" with
// "aa" appended when alpha is not 255.
std::wstring ColorToCss(const CColorRGBA* color);
std::wstring FormatCssColor(const CColorRGBA& color);
// "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa" ("#" optional at both ends); a
// pair reading as 0 fails unless it is "00". False leaves the colour as it was.
bool ParseHexColor(const std::wstring& text, CColorRGBA& color);
// The drawing colour: unset is opaque black; an opacity below 255 scales the
// alpha.
gfx::Color ToGdiplusColor(const CColorRGBA& color, int opacity);

// --- Keyword codes -----------------------------------------------------------------
// 0 "Solid", 1 "Dashed", 2 "Dotted", any other "None".
std::wstring BorderStyleName(int code);
// The PositionKey codes: "left", "top", "right", "bottom", "center", "width",
// "height"; empty for other codes.
std::wstring PositionKeyName(int code);
// 0 for any other text.
int ParsePositionKey(const std::wstring& text);
// The background repeat codes as the style editor lists them: "no-repeat",
// "repeat", "repeat-x", "repeat-y", "inherit"; empty for other codes.
std::wstring RepeatCodeName(int code);
// Bold, normal and inherit by name, a number as itself; the unset weight
// leaves the text as it was.
void FontWeightToCss(int weight, std::wstring& text);

// --- Fonts -----------------------------------------------------------------------
enum FontStyleBits { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeout = 8 };
int GetGdiplusFontStyle(const CFontStyle& font);

// --- Rounded corners ---------------------------------------------------------------
void ResolveRadius(const CUnitValue& corner, float& horizontal, float& vertical, float width, float height,
                   float scale);
// The eight radii (horizontal, vertical of top-left, top-right, bottom-right,
// bottom-left), scaled down together where two radii of an edge overlap.
// Resolved once into the record's cache and returned from there until the
// record's draw caches are freed; null without a radius.
const std::array<float, 8>* ResolveCornerRadii(CStyleTable* style, float width, float height, float scale);
// Starts a new figure and, when the record has radii, adds the rounded
// outline of the rectangle clockwise from the top-left corner: a corner whose
// length has an integer part below 1 stays sharp, any other is a quarter
// ellipse of its two radii. The figure is closed.
void AddRoundRectPath(CStyleTable* style, gfx::GraphicsPath& path, const gfx::RectF& rect);

// --- Background positions ------------------------------------------------------------
float ResolvePositionOffset(const CBackgroundPosition& position, float size);
