/*
 * Builds one style for the header and one for the rows and sets them on a grid, together with the
 * stripe and hover colours.
 */
#include "editors/dynamic/DialogGridStyle.h"

#include "canvas/draw/CGridViewWnd.h"
#include "editors/DialogLookServices.h"

namespace {

constexpr int kHeaderSize = 13;
constexpr int kRowSize = 12;
constexpr os::COLORREF kHeaderText = os::RGB(57, 57, 57);
constexpr os::COLORREF kRowText = os::RGB(51, 51, 51);
constexpr os::COLORREF kLine = os::RGB(221, 221, 221);
constexpr os::COLORREF kStripe = os::RGB(249, 249, 249);
constexpr os::COLORREF kHover = os::RGB(242, 222, 222);

// Header and rows share the face, line colour and side padding of 5; only size, text colour and
// vertical padding differ, so those are the parameters.
GridCellStyle MakeStyle(int size, os::COLORREF text, float vertical)
{
    GridCellStyle style;
    style.font.family = dialoglook::UiFace();
    style.font.size = size;
    style.textColor = text;
    style.lineColor = kLine;
    style.paddingLeft = 5;
    style.paddingTop = vertical;
    style.paddingRight = 5;
    style.paddingBottom = vertical;
    return style;
}

}

void ApplyDialogGridStyle(CGridViewWnd& grid, bool boldHeader)
{
    GridCellStyle header = MakeStyle(kHeaderSize, kHeaderText, 10);
    // Without the flag the weight stays at the style's own default. It has to be set before the
    // style is handed to the grid.
    if (boldHeader)
        header.font.weight = FontWeight::Bold;
    grid.SetHeaderStyle(header);
    grid.SetRowStyle(MakeStyle(kRowSize, kRowText, 8));
    grid.SetStripeColor(kStripe);
    grid.SetHoverColor(kHover);
}
