#pragma once
// The base of the toolkit's popups (drop-down lists, menus, the tool box,
// floating panes, pickers): a modeless dialog on the empty template with a
// drop shadow, buffered painting, scrolling of its content and placement
// that keeps it on the screen. It follows an owner it attached to.
#include "platform/gfx/DC.h"
#include "platform/os/CDialogEx.h"
#include "platform/os/TypedWnd.h"
#include "uikit/base/CAttachedOffset.h"
#include "uikit/base/CUIBaseWnd.h"
#include "uikit/base/CWndShadow.h"

class CUIWndShadow : public os::TypedWnd<os::CDialogEx>, public CUIBaseWnd {
public:
    static constexpr int kScreenMargin = 10;
    static constexpr int kLineStep = 8;

    CUIWndShadow();
    ~CUIWndShadow() override;

    bool Create(os::CWnd* owner, int showCommand);
    void PaintBuffered(gfx::DC& dc, int cx, int cy, os::COLORREF back);
    void MoveTo(const os::RECT& rect, bool withShadow);
    void MoveTo(int x, int y, int width, int height, bool withShadow) { MoveTo({x, y, x + width, y + height}, withShadow); }
    void SetPosition(int x, int y);
    // Keeps the rectangle inside the screen less the task bar, 10 pixels from
    // the bottom and right edges; its size stays.
    static void FitRectToScreen(os::RECT* rect);
    void SetScrollRange(int viewWidth, int viewHeight);
    virtual void ShowPopup(int showCommand);
    // Enter does not end a popup.
    void OnOK() override {}

    void SetContentSize(int width, int height)
    {
        contentWidth_ = width;
        contentHeight_ = height;
    }
    float VerticalPosition() const { return vPos_; }
    float HorizontalPosition() const { return hPos_; }

protected:
    virtual void DrawGDI(gfx::DC& dc) {}
    virtual bool WheelScrolls() { return false; }

    void OnSize(int width, int height) override;
    void OnMouseLeaveMessage() override;
    void OnVScroll(int code, int position) override;
    void OnHScroll(int code, int position) override;
    os::LRESULT OnMouseWheel(os::MouseFlags flags, int delta, os::POINT screen) override;
    os::LRESULT OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam) override;

    // The step limited so the position stays in 0 .. content - page.
    static int LimitStep(int step, float position, int content, int page);
    void ScrollVertically(int step);

    CWndShadow shadow_;
    int hPage_ = 0;
    int vPage_ = 0;
    float hPos_ = 0;
    float vPos_ = 0;
    int contentWidth_ = 0;
    int contentHeight_ = 0;
    CAttachedOffset attached_;
    os::HWND ownerHwnd_ = nullptr;
};
