#pragma once
// What the toolkit's docking windows need of the main window: its left
// margin and layout, where the canvas area starts, and the hand-over of a
// chosen tool to the active canvas. The main window implements it; the
// docking windows find it through the application's main window.
#include "platform/os/WinTypes.h"

class CUIToolChild;

class CUIMainHost {
public:
    virtual ~CUIMainHost() = default;

    // Null when the application has no main window or it does not host docking.
    static CUIMainHost* Find();

    // The left column kept free for a pinned tool box (0 or 50 pixels).
    virtual void SetLeftMargin(int margin) = 0;
    // The main window's layout, then the left berth's panes are told.
    virtual void RelayoutMain() = 0;
    // The screen point where the main view's canvas area starts.
    virtual os::POINT CanvasOrigin() const = 0;
    // Makes the tool record for the hub's active canvas.
    virtual void HandToolChoice(int tool, os::HWND sender) = 0;
    virtual CUIToolChild* GetToolBox() = 0;
};
