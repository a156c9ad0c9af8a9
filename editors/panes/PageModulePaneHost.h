#pragma once
// What the page-component pane needs of the application around it: its
// menu. The shell implements it, so the pane knows no window above the
// editors.
#include "platform/os/WinTypes.h"

namespace os {
class CWnd;
}

class PageModulePaneHost {
public:
    virtual ~PageModulePaneHost() = default;

    // The page-component menu at the screen point; the pane answers its
    // state queries and runs its commands.
    virtual void ShowPageModuleMenu(os::CWnd* pane, os::POINT screen) = 0;
};
