#pragma once
// The look of a grid's header or rows.
#include "model/CFontStyle.h"
#include "platform/os/WinTypes.h"

struct GridCellStyle {
    CFontStyle font;
    os::COLORREF textColor = 0;
    float paddingLeft = 0;
    float paddingTop = 0;
    float paddingRight = 0;
    float paddingBottom = 0;
    os::COLORREF lineColor = 0;
};
