#include "platform/os/DesktopDisplay.h"

#include "platform/os/IdleTask.h"
#include "platform/os/Resources.h"
#include "platform/os/SdlDriver.h"
#include "platform/os/WindowApi.h"
#include "platform/os/WindowSystem.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os {
namespace {

bool HeadlessAsked()
{
    const char* video = std::getenv("TAVRO_VIDEO");
    return video && std::strcmp(video, "headless") == 0;
}

}

bool OpenDesktopDisplay(const char* programName)
{
    if (HeadlessAsked())
        return true;
    // The desktop fills the work area of the screen it opens on.
    std::unique_ptr<SdlDriver> desktop = SdlDriver::OpenMaximised();
    if (!desktop) {
        std::fprintf(stderr, "%s needs a desktop display: none could be opened (is DISPLAY set?).\n", programName);
        return false;
    }
    WindowSystem::Install(std::move(desktop));
    // Decoding the icon and handing it to the window manager need not hold
    // up the first frame: it follows on the first idle turn.
    RunWhenIdle([] {
        if (SurfacePtr icon = LoadIconImage(kAppIconId))
            SetDesktopIcon(icon.get());
    });
    return true;
}

void CloseDesktopDisplay()
{
    WindowSystem::Install(nullptr);
    SDL_Quit();
}

}
