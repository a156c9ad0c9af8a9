#pragma once
// The program's Ctrl keys that act on the active page (save, undo, redo,
// the panes' toggles) from wherever in the main window the focus is. The
// document area hands them to its canvas itself; from a side pane they come
// here, except a key the focused text field uses for its own text.
#include "platform/os/WinTypes.h"

class CMainView;

class CPageAccelerators {
public:
    // True when the key went to the active page's canvas.
    static bool Route(const os::MSG& msg, const CMainView& documents);

private:
    static bool IsPageKey(os::WPARAM key);
    static bool FieldUsesKey(os::HWND focus, os::WPARAM key);
    static bool IsInside(os::HWND window, os::HWND ancestor);
};
