#include "platform/os/SdlDriver.h"
#include "platform/os/WindowSystem.h"
#include "shell/CTAVROSoftApp.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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

bool DisplayNamed()
{
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

}

int main()
{
    if (!HeadlessAsked()) {
        std::unique_ptr<os::SdlDriver> desktop = DisplayNamed() ? os::SdlDriver::OpenMaximised() : nullptr;
        if (!desktop) {
            std::fputs("TAVROSoft needs a desktop display: none could be opened (is DISPLAY set?).\n", stderr);
            return 1;
        }
        os::WindowSystem::Install(std::move(desktop));
    }
    TheApp().InitInstance();
    os::WindowSystem::Install(nullptr);
    // The desktop session's connections go with the display.
    SDL_Quit();
    return 0;
}
