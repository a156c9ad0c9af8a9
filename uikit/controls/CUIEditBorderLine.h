#pragma once
// One side of an edit box's border.
#include "platform/gfx/DashStyle.h"
#include "platform/os/WinTypes.h"

struct CUIEditBorderLine {
    int width = 1;
    os::COLORREF colour = 0;
    gfx::DashStyle dash = gfx::DashStyle::Solid;
};
