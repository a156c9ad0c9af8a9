#pragma once
// One piece of raw input as a driver or the test harness delivers it. The
// window system turns it into messages only when the loop takes it, so hit
// testing sees the windows as they are at that moment.
#include "platform/os/WinTypes.h"

#include <string>
#include <vector>

namespace os {

enum class InputKind {
    MouseMove,
    MouseDown,
    MouseUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,
    ImeComposition,
    FileDrop,
    // The desktop asks the program to close (the SDL window's close box).
    CloseRequest,
};

enum class MouseButton { Left, Right };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    POINT pt;                      // screen coordinates (mouse kinds, file drop)
    MouseButton button = MouseButton::Left;
    int wheelDelta = 0;            // multiples of WHEEL_DELTA
    int vk = 0;                    // virtual key (key kinds)
    wchar_t character = 0;         // what a key press types, 0 for none
    std::wstring text;             // typed text or composition
    std::vector<std::wstring> files;
};

}
