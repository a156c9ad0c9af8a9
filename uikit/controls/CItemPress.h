#pragma once
// The shared button behaviour for controls made of a row of buttons: the
// item under a left press is pressed (the window captures the mouse), and
// it is clicked when the button comes up inside that same item. From the
// keyboard one item carries the focus: Left and Right move it over the
// enabled items, Space (on its release) or Enter clicks it.
#include "platform/os/CButtonBehavior.h"

#include <vector>

class CItemPress {
public:
    struct KeyOutcome {
        bool changed = false;  // the focus mark moved or was pushed: repaint
        int clicked = -1;
    };

    // index: the item under the press, -1 for none; rect: its box.
    void Down(os::HWND hwnd, os::POINT point, int index, const os::RECT& rect);
    // The clicked item, or -1.
    int Up(os::HWND hwnd, os::POINT point);
    void CaptureChanged(os::HWND hwnd, os::HWND gaining) { behaviour_.OnCaptureChanged(hwnd, gaining); }
    bool IsPressed() const { return behaviour_.IsPressed(); }
    // The item held down, -1 for none.
    int PressedIndex() const { return behaviour_.IsPressed() ? index_ : -1; }

    // enabled: one flag per item; start: the item the focus lands on when
    // none has it yet (the selected one), -1 for the first enabled.
    KeyOutcome KeyDown(int vk, const std::vector<bool>& enabled, int start);
    KeyOutcome KeyUp(int vk);
    bool SetFocus();
    bool KillFocus();
    // The item drawn with the focus mark, -1 for none.
    int FocusMarkIndex() const { return behaviour_.ShowsFocus() ? focusIndex_ : -1; }
    // The item that carries the focus once keys arrive.
    void PlaceFocus(const std::vector<bool>& enabled, int start);

private:
    static int Step(const std::vector<bool>& enabled, int from, int direction);

    os::CButtonBehavior behaviour_;
    int index_ = -1;
    os::RECT rect_;
    int focusIndex_ = -1;
};
