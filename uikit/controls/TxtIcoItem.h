#pragma once
// One icon-over-text item of a CUITxtIcoButtom.
#include "platform/os/WinTypes.h"

#include <string>

struct TxtIcoItem {
    std::wstring text;
    // The icon column, also the item's id in events.
    int icon = 0;
    int disabledIcon = 0;
    os::SIZE textSize;
    os::RECT rect;
    os::POINT textPos;
    os::POINT iconPos;
    int shown = 1;
    int enabled = 1;
};
