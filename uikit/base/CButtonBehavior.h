#pragma once
// The behaviour every button-like control shares, apart from its look:
// hovered while the pointer is over the hit area, pressed from a left press
// inside it (the window captures the mouse), clicked when the button comes
// up inside while pressed. A release outside, a lost capture or a leave
// ends the press without a click.
#include "platform/os/WinTypes.h"

class CButtonBehavior {
public:
    struct Outcome {
        bool changed = false;  // hovered or pressed changed: repaint
        bool clicked = false;
    };

    bool IsHovered() const { return hovered_; }
    bool IsPressed() const { return pressed_; }

    // hit: the clickable area in client coordinates.
    Outcome OnMouseMove(os::HWND hwnd, os::POINT point, const os::RECT& hit);
    Outcome OnLButtonDown(os::HWND hwnd, os::POINT point, const os::RECT& hit);
    Outcome OnLButtonUp(os::HWND hwnd, os::POINT point, const os::RECT& hit);
    Outcome OnMouseLeave();
    Outcome OnCaptureLost();

private:
    Outcome Set(bool hovered, bool pressed);

    bool hovered_ = false;
    bool pressed_ = false;
};
