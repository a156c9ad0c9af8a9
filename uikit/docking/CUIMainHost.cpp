#include "uikit/docking/CUIMainHost.h"

#include "platform/os/CWnd.h"
#include "shell/CTAVROSoftApp.h"

CUIMainHost* CUIMainHost::Find()
{
    return dynamic_cast<CUIMainHost*>(TheApp().mainWindow);
}
