#include "platform/os/DesktopDisplay.h"

#include "platform/os/SdlDriver.h"
#include "platform/os/WindowSystem.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os {
namespace {

constexpr SIZE kDesktopSize{1600, 900};

bool HeadlessAsked()
{
    const char* video = std::getenv("TAVRO_VIDEO");
    return video && std::strcmp(video, "headless") == 0;
}

bool Named(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

}

bool OpenDesktopDisplay(const char* programName)
{
    if (HeadlessAsked())
        return true;
    std::unique_ptr<SdlDriver> desktop =
        Named("DISPLAY") || Named("WAYLAND_DISPLAY") ? SdlDriver::Open(kDesktopSize) : nullptr;
    if (!desktop) {
        std::fprintf(stderr, "%s needs a desktop display: none could be opened (is DISPLAY set?).\n", programName);
        return false;
    }
    WindowSystem::Install(std::move(desktop));
    return true;
}

void CloseDesktopDisplay()
{
    WindowSystem::Install(nullptr);
    SDL_Quit();
}

}
