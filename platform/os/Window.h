#pragma once
// The record behind one window handle. Only the window system touches it,
// on the UI thread.
#include "platform/os/SurfacePtr.h"
#include "platform/os/WinTypes.h"

#include <cstdint>
#include <cairo.h>
#include <memory>
#include <string>
#include <vector>

namespace os {

class CWnd;
struct WindowClassEntry;

struct ScrollBarState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = false;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClassEntry> windowClass;
    std::wstring text;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    HWND parent = nullptr;         // children only
    HWND owner = nullptr;          // top-level windows only
    std::vector<HWND> children;    // z-order, topmost first
    RECT rect;                     // parent-client coordinates for a child, screen for a top-level
    RECT restoreRect;              // before minimising or maximising
    WNDPROC proc = nullptr;
    CWnd* object = nullptr;
    LONG_PTR userData = 0;
    // InvalidateRect calls on this window, for the tests' queries.
    std::uint64_t invalidateCalls = 0;
    HWND lastFocus = nullptr;      // top-level windows: the focus when last deactivated

    RegionPtr invalid;             // client coordinates
    bool eraseRequested = false;

    SurfacePtr backBuffer;         // top-level windows: the painted pixels
    SurfacePtr layeredImage;       // set by UpdateLayeredWindow
    BYTE constantAlpha = 255;
    bool hasConstantAlpha = false;

    ScrollBarState hScroll;
    ScrollBarState vScroll;

    int dispatchDepth = 0;
    bool destroying = false;
    bool dead = false;
};

}
