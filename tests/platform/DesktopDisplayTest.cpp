/*
 * Checks when the work handed to os::OpenDesktopDisplay runs: once for an opening that succeeds,
 * before a window has its renderer, and not at all when no display can be reached. OpenAndLook
 * records what SDL reports from inside that callback, and the test compares the record for each
 * environment.
 */
#include "platform/os/DesktopDisplay.h"

#include "support/SdlWithoutGl.h"
#include "support/TempDir.h"
#include "support/XvfbDisplay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace desktop_display_test {

// What the work handed to OpenDesktopDisplay found when it ran.
struct Seen {
    bool opened = false;
    int calls = 0;
    // Stays false both when no window is found and when the one found is hidden.
    bool windowShown = false;
    bool rendererMade = false;
};

Seen OpenAndLook()
{
    Seen seen;
    seen.opened = os::OpenDesktopDisplay("DesktopDisplayTest", [&seen] {
        ++seen.calls;
        // The window's id is not known here, so 1 to 63 are tried; an id without a window gives
        // null and is skipped.
        for (Uint32 id = 1; id < 64; ++id) {
            if (SDL_Window* window = SDL_GetWindowFromID(id)) {
                seen.windowShown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
                seen.rendererMade = SDL_GetRenderer(window) != nullptr;
            }
        }
    });
    if (seen.opened)
        os::CloseDesktopDisplay();
    return seen;
}

TEST(DesktopDisplay, WorkGivenForTheWindowsOpeningRunsOnceTheWindowStandsBeforeItsRenderer)
{
    if (!tavrotest::XvfbDisplay::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    tavrotest::XvfbDisplay display;
    ASSERT_TRUE(display.Started());
    const tavrotest::SdlWithoutGl softwareOnly;
    struct Case {
        const char* name;
        std::optional<std::string> video;  // TAVRO_VIDEO
        std::string displayName;           // DISPLAY; empty: none
        bool opened;
        int calls;
        bool windowShown;
    };
    const Case cases[] = {
        {"in-memory screen", "headless", "", true, 1, false},
        {"desktop display", std::nullopt, display.Name(), true, 1, true},
        {"no display", std::nullopt, "", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tavrotest::ScopedEnv video("TAVRO_VIDEO", c.video.value_or(""));
        const tavrotest::ScopedEnv displayName("DISPLAY", c.displayName);
        // Blanked so that a Wayland session on the machine running the test cannot stand in for
        // the X display a case names or leaves out.
        const tavrotest::ScopedEnv wayland("WAYLAND_DISPLAY", "");
        const Seen seen = OpenAndLook();
        EXPECT_EQ(seen.opened, c.opened);
        EXPECT_EQ(seen.calls, c.calls);
        EXPECT_EQ(seen.windowShown, c.windowShown);
        EXPECT_FALSE(seen.rendererMade);
    }
}

}
