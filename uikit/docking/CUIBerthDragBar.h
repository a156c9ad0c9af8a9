#pragma once
// The feedback bar of a berth drag and its rectangle at drag start, filled
// by the main window's drag callback; the berth moves the bar along.
namespace os {
class CWnd;
}

struct CUIBerthDragBar {
    os::CWnd* bar = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};
