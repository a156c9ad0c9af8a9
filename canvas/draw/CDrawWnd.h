#pragma once
// The base of windows that paint through the drawing interface without
// knowing the back-end: it makes the process's surface driver, forwards
// paint and size to it and keeps the overlay scroll bars and their
// positions. Subclasses draw in OnDraw with the borrowed back-end.
#include "canvas/draw/CDrawDrive.h"
#include "uikit/base/CUControls.h"
#include "uikit/base/CUIScrollBars.h"

#include <memory>

class CDrawWnd : public CUControls {
public:
    CDrawWnd();
    ~CDrawWnd() override;

    bool Create(os::CWnd* parent, const std::wstring& className, const os::RECT* rect, os::UINT id);
    void UpdateScrollBars();
    // Adds the height of a horizontal scroll bar's arrow to the length.
    static void AddScrollBarHeight(int& length);
    using CUIBaseWnd::TrackMouse;
    void TrackMouse();
    void ResetMouseTracking() { tracking_ = false; }

    virtual void OnDraw() {}
    virtual os::COLORREF GetBackColor() { return 0; }
    virtual bool HasScrollBars() { return false; }

    CDrawDrive* Driver() const { return driver_.get(); }

protected:
    void OnPaint() override;
    void OnSize(int width, int height) override;
    os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    BaseDraw* draw_ = nullptr;
    int scrollX_ = 0;
    int scrollY_ = 0;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    bool tracking_ = false;
    std::unique_ptr<CDrawDrive> driver_;
    CUIScrollBars scrollBars_;
};
