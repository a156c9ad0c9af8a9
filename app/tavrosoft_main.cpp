#include "platform/os/DesktopDisplay.h"
#include "shell/CStartupPreload.h"
#include "shell/CTAVROSoftApp.h"

#include <optional>

int main()
{
    // The first frame's slow reads start once the desktop window stands:
    // the display's own start-up before it needs the other processor, the
    // renderer made after it leaves that processor idle.
    std::optional<CStartupPreload> preload;
    if (!os::OpenDesktopDisplay("TAVROSoft", [&preload] { preload.emplace(TheApp().GetResourceManager()); }))
        return 1;
    TheApp().InitInstance();
    os::CloseDesktopDisplay();
    return 0;
}
