#pragma once
// A font as controls are configured with it: face (empty means the default
// face), colour (kNoColor for none), size in pixels and style (0 regular, 1 bold).
#include "platform/os/WinTypes.h"

#include <string>

struct CUIFontSpec {
    std::wstring face;
    os::COLORREF colour = 0xFFFFFFFF;
    float size = 12;
    int style = 0;
};
