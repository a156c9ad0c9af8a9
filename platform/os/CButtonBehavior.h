#pragma once
// The behaviour every button-like control shares, apart from its look:
// hovered while the pointer is over the hit area, pressed from a left press
// inside it (the window captures the mouse), clicked when the button comes
// up inside while pressed. A release outside or a capture taken by another
// window ends the press without a click; leaving ends the hover. Space does
// the same from the keyboard: down pushes, up clicks, losing the focus
// lets go. Each call says whether the look changed and whether a click
// happened; the control paints and notifies.
#include "platform/os/WinTypes.h"

namespace os {

class CButtonBehavior {
public:
    // The dialog code of a button: a Tab stop, and Enter goes to the button
    // (to click it) instead of running the dialog's default button.
    static constexpr LRESULT kDialogCodeButton = 0x2000;
    static LRESULT DialogCode(WPARAM key);

    struct Outcome {
        bool changed = false;  // hovered, pressed or pushed changed: repaint
        bool clicked = false;
    };

    bool IsHovered() const { return hovered_; }
    bool IsPressed() const { return pressed_; }
    // Drawn pushed in: held down with the pointer over it, or Space held.
    bool IsPushed() const { return (pressed_ && hovered_) || keyDown_; }
    // Whether the control draws its focus mark.
    bool ShowsFocus() const { return focused_ && focusByTab_; }

    // Asks for the leave notice of the window (until the pointer leaves),
    // for a control that does not track it otherwise.
    void TrackLeave(HWND hwnd);

    // hit: the clickable area in client coordinates.
    Outcome OnMouseMove(HWND hwnd, POINT point, const RECT& hit);
    Outcome OnLButtonDown(HWND hwnd, POINT point, const RECT& hit);
    Outcome OnLButtonUp(HWND hwnd, POINT point, const RECT& hit);
    Outcome OnMouseLeave();
    // gaining: the window that takes the capture.
    Outcome OnCaptureChanged(HWND hwnd, HWND gaining);
    Outcome OnKeyDown(int vk);
    Outcome OnKeyUp(int vk);
    Outcome OnSetFocus();
    Outcome OnKillFocus();

private:
    Outcome Set(bool hovered, bool pressed, bool keyDown);

    bool hovered_ = false;
    bool pressed_ = false;
    bool keyDown_ = false;
    bool focused_ = false;
    bool focusByTab_ = false;
    bool trackingLeave_ = false;
};

}
