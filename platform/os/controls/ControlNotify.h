#pragma once
// A control tells its parent what happened the way every standard control
// does: WM_COMMAND with the control's id and the notification code.
#include "platform/os/WinTypes.h"

namespace os {

// Nothing is sent when the control has no parent.
void NotifyParent(HWND control, UINT code);

}
