#pragma once
// The sizes a top-level window may take: before a window is maximised the
// window system fills the defaults (the work area) and sends them with
// WM_GETMINMAXINFO; the window adjusts them.
#include "platform/os/WinTypes.h"

namespace os {

constexpr UINT WM_GETMINMAXINFO = 0x0024;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

}
