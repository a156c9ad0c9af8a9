#pragma once
// The popup menus the editors' lists, grids and time line open, which the
// program's menu tools draw. The shell implements it and installs it
// (editormenu::InstallHost) while it lives.
#include "platform/os/WinTypes.h"

namespace os {
class CWnd;
}

class EditorMenuHost {
public:
    virtual ~EditorMenuHost() = default;

    // The popup menus at a screen point; the owner, a CUIMenuOwner, answers
    // their state queries and runs the chosen command.
    virtual void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen) = 0;
    virtual void ShowDeleteMenu(os::CWnd* owner, os::POINT screen) = 0;
    virtual void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier) = 0;
    virtual void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen) = 0;
    virtual void ShowComponentMenu(os::CWnd* owner, os::POINT screen) = 0;
};
