#include "platform/os/DesktopDisplay.h"
#include "shell/CStartupPreload.h"
#include "shell/CTAVROSoftApp.h"

int main()
{
    const CStartupPreload preload(TheApp().GetResourceManager());
    if (!os::OpenDesktopDisplay("TAVROSoft"))
        return 1;
    TheApp().InitInstance();
    os::CloseDesktopDisplay();
    return 0;
}
