#pragma once
// One text line of a multi-row list item; empty face, size 0 and colour -1
// take the list's values when the line is measured.
#include "platform/os/WinTypes.h"

#include <string>

struct MListItemLine {
    std::wstring text;
    int fontSize = 0;
    std::wstring fontName;
    os::COLORREF color = 0xFFFFFFFF;
    int height = 0;
    int bold = 0;
    int reserved = 0;
};
