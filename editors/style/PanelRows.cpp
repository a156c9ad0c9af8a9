/*
 * Computes row rectangles for the style panels and turns a value box into a checked pixel length.
 */
#include "editors/style/PanelRows.h"

#include "uikit/controls/CUWndElemeValue.h"

namespace panelrows {

os::RECT Row(int width, int row)
{
    // Row 1 of a panel 250 wide is left 10, top 32 + 35 = 67, right 240, bottom 92.
    const int top = kFirstTop + row * kRowStep;
    return {kLeft, top, width - kLeft, top + kRowHeight};
}

CUnitValue ReadPixels(const CUWndElemeValue& box)
{
    CUnitValue read;
    std::wstring text;
    CUnitValue length;
    if (box.GetValue(&read, &text) && read.unit == UnitCode::Px && read.value >= 0) {
        length = read;
        // Both value words must agree, so the number is copied to pixel as well.
        length.pixel = read.value;
    }
    return length;
}

}
