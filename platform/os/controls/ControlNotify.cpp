/*
 * Packs control id and code into one WM_COMMAND, sent synchronously, so the parent has handled it
 * on return.
 */
#include "platform/os/controls/ControlNotify.h"

#include "platform/os/WinConstants.h"
#include "platform/os/WindowApi.h"

namespace os {

void NotifyParent(HWND control, UINT code)
{
    HWND parent = GetParent(control);
    if (parent)
        SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), int(code)), LPARAM(control));
}

}
