#pragma once
// Command and routed-key messages of the program's windows above WM_USER
// that are not toolkit notices.
#include "platform/os/WinTypes.h"

namespace CommandMsg {

// Element context menu commands to the canvas.
constexpr os::UINT ElementMenuFirst = 0x464;
constexpr os::UINT ElementMenuSecond = 0x465;
// The update notice asks the tool bar to close it.
constexpr os::UINT CloseUpdateNotice = 0x90B;
// A key a scroll bar could not use goes to its content: wParam the key,
// lParam the key message.
constexpr os::UINT ForwardedKey = 0xD96;
// Key down and key up of the active document, to the canvas (wParam the key,
// lParam the key message's lParam).
constexpr os::UINT CanvasKeyDown = 0x19F1;
constexpr os::UINT CanvasKeyUp = 0x19F2;

}
