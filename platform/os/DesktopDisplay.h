#pragma once
// The desktop display a program's windows appear on. TAVRO_VIDEO=headless
// keeps the in-memory screen (tests); otherwise the display the session
// names (DISPLAY or WAYLAND_DISPLAY) must open.

namespace os {

// Installs the desktop driver for the program's windows. False, after one
// line on standard error naming the program, when no display can be opened:
// the program then ends without showing anything.
bool OpenDesktopDisplay(const char* programName);
// Ends the desktop session's connections once the windows are gone.
void CloseDesktopDisplay();

}
