#pragma once
// Press, hover and capture of every button-like control, apart from its
// look: the mouse goes down inside (capture taken), may leave and come back,
// and a release inside is a click; Space does the same from the keyboard.
// Each call says whether the look changed and whether a click happened.
#include "platform/os/WinTypes.h"

namespace os {

class ButtonBehavior {
public:
    struct Outcome {
        bool repaint = false;
        bool clicked = false;
    };

    bool Hot() const { return hot_; }
    // Drawn pushed in: held down with the pointer over it, or Space held.
    bool Pushed() const { return (mouseDown_ && hot_) || keyDown_; }

    Outcome OnMouseMove(HWND hwnd, POINT client);
    Outcome OnMouseLeave();
    Outcome OnLButtonDown(HWND hwnd, POINT client);
    Outcome OnLButtonUp(HWND hwnd, POINT client);
    // Capture taken away (another window, a dialog) cancels the press.
    Outcome OnCaptureChanged(HWND hwnd, HWND newCapture);
    Outcome OnKeyDown(int vk);
    Outcome OnKeyUp(int vk);
    Outcome OnKillFocus();

private:
    static bool Inside(HWND hwnd, POINT client);

    bool hot_ = false;
    bool mouseDown_ = false;
    bool keyDown_ = false;
    bool tracking_ = false;
};

}
