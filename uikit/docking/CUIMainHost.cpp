/*
 * Docking windows reach the main window through this lookup, by dynamic_cast.
 */
#include "uikit/docking/CUIMainHost.h"

#include "platform/os/CWnd.h"
#include "uikit/base/CUIToolkit.h"

CUIMainHost* CUIMainHost::Find()
{
    return dynamic_cast<CUIMainHost*>(UIToolkit().mainWindow);
}
