/*
 * Shows strings in a topmost popup and reports the outcome through a callback that is used once.
 * Open stores the items, creates the window and captures the mouse, so that presses outside the
 * popup arrive here too. While it is open, hot_ is the highlighted entry and top_ the first one
 * shown; both are indexes into items_. A choice, a press outside and the loss of the capture all
 * end in Close, which destroys the window before it runs the handler.
 */
#include "platform/os/controls/CPopupList.h"

#include "platform/os/MessageCrackers.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr COLORREF kListBorder = RGB(100, 100, 100);
constexpr int kTextIndent = 4;

}

bool CPopupList::Open(HWND owner, const RECT& fieldOnScreen, std::vector<std::wstring> items, int selected,
                      ChooseHandler onChoose)
{
    // An open list is left as it is, and an empty one is not shown; the new handler is not called
    // in either case.
    if (m_hWnd || items.empty())
        return false;
    items_ = std::move(items);
    hot_ = selected;
    onChoose_ = std::move(onChoose);
    closing_ = false;
    int visible = std::min(int(items_.size()), kMaxVisibleItems);
    // Puts the selected entry on the last visible row where possible: with 30 items, 12 visible
    // and 20 selected, top_ is 9. A selection of -1 gives -12, which becomes 0.
    top_ = std::clamp(selected - visible + 1, 0, int(items_.size()) - visible);
    // The extra 2 is the border, one pixel above and one below: 5 entries need 92.
    int height = visible * kItemHeight + 2;
    RECT rect{fieldOnScreen.left, fieldOnScreen.bottom, fieldOnScreen.right, fieldOnScreen.bottom + height};
    RECT work = GetWorkArea();
    // Without room below the field, the list opens upwards from its top edge.
    if (rect.bottom > work.bottom)
        rect = {fieldOnScreen.left, fieldOnScreen.top - height, fieldOnScreen.right, fieldOnScreen.top};
    ControlClass::Ensure(kClassName);
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, rect, GetAncestor(owner, GA_ROOT), 0))
        return false;
    // Shown without activation, so the owner's window stays the active one.
    ShowWindow(SW_SHOWNA);
    SetCapture();
    return true;
}

void CPopupList::Close(int index)
{
    // Releasing the capture below sends WM_CAPTURECHANGED, which calls Close again; closing_ stops
    // that nested call.
    if (!m_hWnd || closing_)
        return;
    closing_ = true;
    // The handler is taken out first and run last, when the window is gone, so it may open this
    // list again without its new callback being overwritten.
    ChooseHandler handler = std::move(onChoose_);
    onChoose_ = nullptr;
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    DestroyWindow();
    if (handler)
        handler(index);
}

void CPopupList::MoveHot(int delta)
{
    if (items_.empty())
        return;
    hot_ = std::clamp(hot_ + delta, 0, int(items_.size()) - 1);
    int visible = std::min(int(items_.size()), kMaxVisibleItems);
    // Scrolls just far enough: with 12 visible rows and top_ at 0, moving to entry 12 sets top_ to
    // 1.
    if (hot_ < top_)
        top_ = hot_;
    else if (hot_ >= top_ + visible)
        top_ = hot_ - visible + 1;
    Invalidate();
}

LRESULT CPopupList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        // Clicking the list must not activate it, so the keyboard stays with the owner.
        return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(PointFromLParam(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        // One message moves one entry, whatever the size of the wheel's delta.
        MoveHot(GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1);
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

bool CPopupList::Inside(POINT client) const
{
    RECT rc = GetClientRect();
    return client.x >= rc.left && client.x < rc.right && client.y >= rc.top && client.y < rc.bottom;
}

int CPopupList::IndexAt(POINT client) const
{
    if (!Inside(client))
        return -1;
    // The 1 skips the top border: at y = 40 with top_ 9 the entry is 9 + 39 / 18 = 11.
    int index = top_ + (client.y - 1) / kItemHeight;
    return index >= 0 && index < int(items_.size()) ? index : -1;
}

void CPopupList::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, ControlLook::kWindow);
    ControlLook::Frame(cr, rc, kListBorder);
    int visible = std::min(int(items_.size()), kMaxVisibleItems);
    for (int row = 0; row < visible; ++row) {
        int index = top_ + row;
        RECT item{rc.left + 1, rc.top + 1 + row * kItemHeight, rc.right - 1, rc.top + 1 + (row + 1) * kItemHeight};
        bool hot = index == hot_;
        if (hot)
            ControlLook::Fill(cr, item, ControlLook::kHighlight);
        RECT text{item.left + kTextIndent, item.top, item.right, item.bottom};
        ControlLook::Text(cr, items_[size_t(index)], text, hot ? ControlLook::kHighlightText : ControlLook::kText,
                          ControlLook::kVCenter);
    }
}

void CPopupList::OnMouseMove(POINT client)
{
    int index = IndexAt(client);
    // Off the entries the last hot one stays lit, and moves within one entry cause no repaint.
    if (index >= 0 && index != hot_) {
        hot_ = index;
        Invalidate();
    }
}

// A press outside dismisses the list; inside, the release chooses.
void CPopupList::OnLButtonDown(POINT client)
{
    if (!Inside(client))
        Close();
}

void CPopupList::OnLButtonUp(POINT client)
{
    // A release off the entries is ignored. If the list was opened by a button press, the release
    // of that press over the field therefore leaves it open.
    int index = IndexAt(client);
    if (index >= 0)
        Close(index);
}

void CPopupList::OnCaptureChanged(HWND newCapture)
{
    // Once another window holds the mouse, outside presses no longer arrive, so the list closes.
    if (newCapture != m_hWnd)
        Close();
}

}
