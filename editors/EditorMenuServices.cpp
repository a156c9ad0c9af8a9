/*
 * Keeps one process-wide pointer to a menu host and forwards popup requests to it. InstallHost
 * sets that pointer, and the Show functions test it first, so a request made while it is null does
 * nothing.
 */
#include "editors/EditorMenuServices.h"

namespace editormenu {

namespace {

// Returns a reference so that InstallHost can assign through it. The host is not owned and must
// outlive its installation.
EditorMenuHost*& Installed()
{
    static EditorMenuHost* host = nullptr;
    return host;
}

}

void InstallHost(EditorMenuHost* host)
{
    Installed() = host;
}

const EditorMenuHost* InstalledHost()
{
    return Installed();
}

void ShowAddEditDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowAddEditDeleteMenu(owner, screen);
}

void ShowDeleteMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowDeleteMenu(owner, screen);
}

void ShowEventListMenu(os::CWnd* owner, os::POINT screen, bool withIdentifier)
{
    if (Installed())
        Installed()->ShowEventListMenu(owner, screen, withIdentifier);
}

void ShowAnimationTimeMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowAnimationTimeMenu(owner, screen);
}

void ShowComponentMenu(os::CWnd* owner, os::POINT screen)
{
    if (Installed())
        Installed()->ShowComponentMenu(owner, screen);
}

}
