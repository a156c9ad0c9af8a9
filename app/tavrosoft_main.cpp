/*
 * Starts the application once a display opens; exits 1 without one.
 */
#include "platform/os/DesktopDisplay.h"
#include "shell/CTAVROSoftApp.h"

int main()
{
    if (!os::OpenDesktopDisplay("TAVROSoft"))
        return 1;
    TheApp().InitInstance();
    os::CloseDesktopDisplay();
    return 0;
}
