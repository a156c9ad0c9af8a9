#include "uikit/controls/CItemPress.h"

void CItemPress::Down(os::HWND hwnd, os::POINT point, int index, const os::RECT& rect)
{
    index_ = index;
    rect_ = rect;
    if (index >= 0)
        behaviour_.OnLButtonDown(hwnd, point, rect);
}

int CItemPress::Up(os::HWND hwnd, os::POINT point)
{
    const os::CButtonBehavior::Outcome outcome = behaviour_.OnLButtonUp(hwnd, point, rect_);
    const int clicked = outcome.clicked ? index_ : -1;
    index_ = -1;
    return clicked;
}
