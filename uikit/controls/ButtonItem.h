#pragma once
// One button of a CUIButImage or one segment of a CUISelectButtom.
#include "platform/os/WinTypes.h"

#include <string>

struct ButtonItem {
    std::wstring text;
    // Kept for the host, never drawn.
    std::wstring text2;
    int enabled = 1;
    int normalIcon = -1;
    int hoverIcon = -1;
    int selectedIcon = -1;
    int disabledIcon = -1;
    int selected = 0;
    os::SIZE size;
    // The host's value; an image button's normal icon column.
    int value = -1;
    os::RECT rect;
};
