/*
 * Compares the content with the view on each axis and creates, places or destroys an overlay bar
 * to match. The bars lie over the content, so their thickness is not taken off the view when a
 * scroll range is worked out. Attach has to come first, since Update does nothing without a
 * content window. SetViewSize places no bar itself, so Update must follow it. The scroll positions
 * live in the bars, not here.
 */
#include "uikit/base/CUIScrollBars.h"

#include "platform/os/WindowApi.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

namespace {

constexpr int kBar = CUIScrollDialog::kThickness;

}

CUIScrollBars::~CUIScrollBars()
{
    DestroyBars();
}

void CUIScrollBars::Attach(os::CWnd* content, int scrollWindowMode)
{
    content_ = content;
    scrollWindowMode_ = scrollWindowMode;
}

void CUIScrollBars::SetViewSize(os::SIZE view)
{
    view_ = view;
    if (view.cx <= 0 || view.cy <= 0)
        DestroyBars();
}

void CUIScrollBars::Update(int contentWidth, int contentHeight)
{
    if (!content_)
        return;
    vShown_ = hShown_ = 0;
    if (view_.cx < 1 || view_.cy < 1) {
        DestroyBars();
        return;
    }
    os::HWND baseWindow = mainWindowBase_ ? UIToolkit().GetMainHwnd() : content_->GetSafeHwnd();
    os::RECT baseRect;
    if (!baseWindow || !os::GetWindowRect(baseWindow, &baseRect))
        baseRect = content_->GetWindowRect();
    const os::POINT base{baseRect.left, baseRect.top};
    const bool needVertical = contentHeight > view_.cy;
    // A 200 x 100 view with 300 x 400 content gets a horizontal bar from 0,92 to 192,100 with
    // range 100 and a vertical one from 192,0 to 200,92 with range 300. Each stops 8 pixels short,
    // so they do not overlap in the corner.
    if (contentWidth > view_.cx) {
        hShown_ = 1;
        const int s = needVertical ? kBar : 0;
        PlaceBar(horizontal_, false, {0, view_.cy - kBar, view_.cx - s, view_.cy}, contentWidth - view_.cx, base);
    } else {
        DestroyBar(horizontal_, hShown_);
    }
    if (needVertical) {
        vShown_ = 1;
        const int s = hShown_ ? kBar : 0;
        PlaceBar(vertical_, true, {view_.cx - kBar, 0, view_.cx, view_.cy - s}, contentHeight - view_.cy, base);
    } else {
        DestroyBar(vertical_, vShown_);
    }
}

void CUIScrollBars::PlaceBar(std::unique_ptr<CUIScrollDialog>& bar, bool vertical, os::RECT client, int range,
                             os::POINT base)
{
    // A bar object whose window is gone gets a new window and keeps its position.
    if (!bar || !bar->GetSafeHwnd()) {
        const bool fresh = !bar;
        if (fresh)
            bar = std::make_unique<CUIScrollDialog>(content_);
        bar->Create(os::CDialogEx::kEmptyPopupTemplate, content_);
        if (fresh)
            UIToolkit().mainFollowers.push_back(bar->GetSafeHwnd());
        bar->ShowWindow(visible_ ? os::SW_SHOWNA : os::SW_HIDE);
    }
    os::POINT topLeft{client.left, client.top};
    content_->ClientToScreen(&topLeft);
    const os::RECT screen{topLeft.x, topLeft.y, topLeft.x + client.Width(), topLeft.y + client.Height()};
    bar->SetRange(vertical, range, scrollWindowMode_);
    bar->AttachToOwner(content_);
    bar->MoveWindow(screen, true);
    bar->SendMessage(ToolkitMsg::OwnerDragBegins, os::WPARAM(base.x), os::LPARAM(base.y));
}

// The position goes with the object, so a bar created later starts at 0.
void CUIScrollBars::DestroyBar(std::unique_ptr<CUIScrollDialog>& bar, int& shown)
{
    if (bar && bar->GetSafeHwnd())
        bar->DestroyWindow();
    bar.reset();
    shown = 0;
}

void CUIScrollBars::DestroyBars()
{
    DestroyBar(vertical_, vShown_);
    DestroyBar(horizontal_, hShown_);
}

void CUIScrollBars::Wheel(int delta)
{
    if (vShown_ && vertical_)
        vertical_->ScrollByWheel(delta);
}

// An output is left untouched while its bar is not shown, so the caller must preset both. The
// vertical one comes first here but second in SetPositions.
void CUIScrollBars::GetPositions(int* vertical, int* horizontal) const
{
    if (vShown_ && vertical_)
        *vertical = vertical_->GetPos();
    if (hShown_ && horizontal_)
        *horizontal = horizontal_->GetPos();
}

void CUIScrollBars::SetPositions(int horizontal, int vertical)
{
    if (vShown_ && vertical_)
        vertical_->SetPos(vertical);
    if (hShown_ && horizontal_)
        horizontal_->SetPos(horizontal);
}

void CUIScrollBars::Show(bool show)
{
    // Remembered so that a bar PlaceBar creates later starts out hidden or shown to match.
    visible_ = show;
    for (CUIScrollDialog* bar : {vertical_.get(), horizontal_.get()})
        if (bar && bar->GetSafeHwnd())
            bar->ShowWindow(show ? os::SW_SHOWNA : os::SW_HIDE);
}
