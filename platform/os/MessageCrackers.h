#pragma once
// Reading the parameters of mouse and key messages, in one place, so no
// handler takes lParam apart by hand.
#include "platform/os/WinConstants.h"
#include "platform/os/WinTypes.h"

namespace os {

// The point of a mouse message: client coordinates for the button and move
// messages, screen coordinates for WM_MOUSEWHEEL. Each half is signed, so a
// point left of or above the window stays negative under capture.
constexpr POINT PointFromLParam(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

constexpr LPARAM LParamFromPoint(POINT point)
{
    return MAKELPARAM(point.x, point.y);
}

// The buttons and modifier keys held during a mouse message (its wParam; the
// low word of a wheel message's wParam).
struct MouseFlags {
    bool left = false;
    bool right = false;
    bool shift = false;
    bool control = false;
};

constexpr MouseFlags MouseFlagsFromWParam(WPARAM wParam)
{
    WPARAM keys = LOWORD(wParam);
    return MouseFlags{(keys & MK_LBUTTON) != 0, (keys & MK_RBUTTON) != 0, (keys & MK_SHIFT) != 0,
                      (keys & MK_CONTROL) != 0};
}

// The key data of WM_KEYDOWN, WM_KEYUP and WM_CHAR (their lParam): repeat
// count in bits 0-15, the key's previous state in bit 30, release in bit 31.
struct KeyFlags {
    int repeatCount = 0;
    bool wasDown = false;
    bool released = false;
};

constexpr KeyFlags KeyFlagsFromLParam(LPARAM lParam)
{
    auto bits = std::uint32_t(lParam);
    return KeyFlags{int(bits & 0xFFFF), (bits & 0x40000000u) != 0, (bits & 0x80000000u) != 0};
}

// The distance a wheel message turns, in multiples or parts of WHEEL_DELTA.
constexpr int WheelDeltaFromWParam(WPARAM wParam)
{
    return GET_WHEEL_DELTA_WPARAM(wParam);
}

}
