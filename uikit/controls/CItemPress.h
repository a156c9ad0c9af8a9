#pragma once
// The shared button behaviour for controls made of a row of buttons: the
// item under a left press is pressed (the window captures the mouse), and
// it is clicked when the button comes up inside that same item.
#include "platform/os/CButtonBehavior.h"

class CItemPress {
public:
    // index: the item under the press, -1 for none; rect: its box.
    void Down(os::HWND hwnd, os::POINT point, int index, const os::RECT& rect);
    // The clicked item, or -1.
    int Up(os::HWND hwnd, os::POINT point);
    void CaptureChanged(os::HWND hwnd, os::HWND gaining) { behaviour_.OnCaptureChanged(hwnd, gaining); }
    bool IsPressed() const { return behaviour_.IsPressed(); }
    // The item held down, -1 for none.
    int PressedIndex() const { return behaviour_.IsPressed() ? index_ : -1; }

private:
    os::CButtonBehavior behaviour_;
    int index_ = -1;
    os::RECT rect_;
};
