#pragma once
// The one plain system look of the standard controls: the dialog font, the
// face and text colours, edges and text placement. Controls draw with these
// helpers only, so they all look alike.
#include "platform/gfx/Font.h"
#include "platform/os/WinTypes.h"

#include <cairo.h>
#include <string_view>

namespace os {

class ControlLook {
public:
    static constexpr COLORREF kFace = RGB(240, 240, 240);
    static constexpr COLORREF kWindow = RGB(255, 255, 255);
    static constexpr COLORREF kText = RGB(0, 0, 0);
    static constexpr COLORREF kGrayText = RGB(131, 131, 131);
    static constexpr COLORREF kBorder = RGB(173, 173, 173);
    static constexpr COLORREF kHotBorder = RGB(0, 120, 215);
    static constexpr COLORREF kHighlight = RGB(0, 120, 215);
    static constexpr COLORREF kHighlightText = RGB(255, 255, 255);
    static constexpr COLORREF kEtchedDark = RGB(160, 160, 160);
    static constexpr COLORREF kEtchedLight = RGB(255, 255, 255);
    // Buttons and button-like entries: at rest, under the pointer, disabled.
    static constexpr COLORREF kButtonFace = RGB(225, 225, 225);
    static constexpr COLORREF kHotFace = RGB(229, 241, 251);
    static constexpr COLORREF kDisabledFace = RGB(204, 204, 204);

    // Text placement bits, the DrawText way.
    enum TextFlags : unsigned {
        kLeft = 0x0,
        kCenter = 0x1,
        kRight = 0x2,
        kVCenter = 0x4,
        kWordBreak = 0x10,
        kBold = 0x100,
    };

    // "MS Shell Dlg" at 9 points (12 pixels at 96 DPI), through the font alias table.
    static const gfx::Font& DialogFont();
    static const gfx::Font& DialogBoldFont();

    static void Fill(cairo_t* cr, const RECT& rect, COLORREF color);
    // A one-pixel frame just inside the rectangle.
    static void Frame(cairo_t* cr, const RECT& rect, COLORREF color);
    static void HorizontalLine(cairo_t* cr, int left, int right, int y, COLORREF color);
    // A dotted frame just inside the rectangle, for the focused control.
    static void FocusFrame(cairo_t* cr, const RECT& rect);
    // A tick inside the box of a check box or a ticked property.
    static void CheckMark(cairo_t* cr, const RECT& box, COLORREF color);
    // The thin cross of a close box, inset in the rectangle.
    static void Cross(cairo_t* cr, const RECT& rect, int inset, COLORREF color);
    // A small filled triangle pointing down, centred in the rectangle.
    static void DropArrow(cairo_t* cr, const RECT& rect, COLORREF color);
    // Draws the text in the rectangle (clipped to it) with the dialog font.
    static void Text(cairo_t* cr, std::wstring_view text, const RECT& rect, COLORREF color, unsigned flags);
    static int TextWidth(std::wstring_view text);
};

}
