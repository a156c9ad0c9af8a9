/*
 * Keeps a list of strings with one selection and a scroll position, in items_, selected_ and top_.
 * Most public methods only send LB_ messages, and WindowProc does the work on that state. Keys and
 * clicks go through UserSelect, which can notify the parent, while LB_SETCURSEL goes straight to
 * OnSetCurSel and does not. top_ is kept between 0 and the last position that still fills the
 * view, so it has to be recomputed when the entries or the height change.
 */
#include "platform/os/controls/CListBox.h"

#include "platform/os/MessageCrackers.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlNotify.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kTextIndent = 4;
constexpr int kWheelRows = 3;
constexpr COLORREF kListBorder = RGB(130, 135, 144);
constexpr COLORREF kInactiveSelection = RGB(217, 217, 217);

}

bool CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, L"", style | WS_CHILD | WS_VSCROLL, rect, parent ? parent->m_hWnd : nullptr, id);
}

int CListBox::AddString(const std::wstring& text) const
{
    // The handler copies the text into items_, so the argument need only last for the call.
    return int(SendMessage(LB_ADDSTRING, 0, LPARAM(text.c_str())));
}

int CListBox::GetCount() const
{
    return int(SendMessage(LB_GETCOUNT));
}

int CListBox::GetCurSel() const
{
    return int(SendMessage(LB_GETCURSEL));
}

int CListBox::SetCurSel(int index) const
{
    // An index of -1 survives the trip through WPARAM because WindowProc casts it back to int.
    return int(SendMessage(LB_SETCURSEL, WPARAM(index)));
}

void CListBox::ResetContent() const
{
    SendMessage(LB_RESETCONTENT);
}

std::wstring CListBox::GetText(int index) const
{
    std::wstring text;
    // LB_GETTEXT carries a std::wstring pointer here, not a character buffer, and sender and
    // handler must agree on that. A bad index leaves the result empty.
    SendMessage(LB_GETTEXT, WPARAM(index), LPARAM(&text));
    return text;
}

int CListBox::GetTopIndex() const
{
    return int(SendMessage(LB_GETTOPINDEX));
}

void CListBox::SetTopIndex(int index) const
{
    SendMessage(LB_SETTOPINDEX, WPARAM(index));
}

RECT CListBox::GetItemRect(int index) const
{
    RECT rc = GetClientRect();
    // The 1 skips the border. With top_ 3, entry 5 spans 37 to 55. The index is not checked, and
    // entries above the view get negative coordinates.
    int top = 1 + (index - top_) * kItemHeight;
    return {rc.left + 1, top, rc.right - 1, top + kItemHeight};
}

int CListBox::VisibleRows() const
{
    RECT rc = GetClientRect();
    // Counts whole rows between the two border lines: a height of 100 gives 98 / 18 = 5. The
    // minimum of 1 keeps page scrolling moving in a very low box.
    return std::max(1, (rc.bottom - rc.top - 2) / kItemHeight);
}

void CListBox::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    // With 20 entries and 5 visible rows the highest top is 15. When all entries fit it is 0.
    top_ = std::clamp(top_, 0, std::max(0, int(items_.size()) - VisibleRows()));
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // The range ends at the last index and not at the count. With a page of 5 the thumb then stops
    // at 19 - 5 + 1 = 15, the same limit as the clamp above.
    info.nMax = std::max(0, int(items_.size()) - 1);
    info.nPage = UINT(VisibleRows());
    info.nPos = top_;
    SetScrollInfo(m_hWnd, SB_VERT, &info, true);
}

void CListBox::ScrollTo(int top)
{
    // Callers may pass any value. At either end the clamped top equals the current one, and
    // nothing is repainted.
    int clamped = std::clamp(top, 0, std::max(0, int(items_.size()) - VisibleRows()));
    if (clamped == top_)
        return;
    top_ = clamped;
    SetScrollPos(m_hWnd, SB_VERT, top_, true);
    Invalidate();
}

// Scrolls by the least needed. With rows 2..6 in view, entry 9 moves the top to 5 and becomes the
// bottom row. A negative index, meaning no selection, leaves the view alone.
void CListBox::EnsureVisible(int index)
{
    if (index < 0)
        return;
    if (index < top_)
        ScrollTo(index);
    else if (index >= top_ + VisibleRows())
        ScrollTo(index - VisibleRows() + 1);
}

LRESULT CListBox::OnSetCurSel(int index)
{
    const bool valid = index >= 0 && index < int(items_.size());
    selected_ = valid ? index : -1;
    EnsureVisible(selected_);
    Invalidate();
    // Clearing with -1 also returns LB_ERR, so that result does not always mean a mistake.
    return valid ? LRESULT(selected_) : LB_ERR;
}

LRESULT CListBox::OnGetText(int index, std::wstring* out) const
{
    if (!out || index < 0 || index >= int(items_.size()))
        return LB_ERR;
    *out = items_[std::size_t(index)];
    return LRESULT(out->size());
}

void CListBox::OnResetContent()
{
    items_.clear();
    // The selection and top row must be reset along with the entries, since both are indexes into
    // them.
    selected_ = -1;
    top_ = 0;
    UpdateScrollBar();
    Invalidate();
}

void CListBox::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    const bool enabled = IsWindowEnabled();
    const bool focused = GetFocus() == m_hWnd;
    ControlLook::Fill(cr, rc, enabled ? ControlLook::kWindow : ControlLook::kFace);
    // One row more than fits whole, so that a partly visible last row is drawn as well.
    const int last = std::min(int(items_.size()), top_ + VisibleRows() + 1);
    for (int index = top_; index < last; ++index) {
        RECT line = GetItemRect(index);
        COLORREF color = enabled ? ControlLook::kText : ControlLook::kGrayText;
        if (index == selected_) {
            ControlLook::Fill(cr, line, focused && enabled ? ControlLook::kHighlight : kInactiveSelection);
            if (focused && enabled)
                color = ControlLook::kHighlightText;
        }
        ControlLook::Text(cr, items_[std::size_t(index)], {line.left + kTextIndent, line.top, line.right, line.bottom},
                          color, ControlLook::kVCenter);
    }
    // Drawn last because a partly visible row can run over the bottom border.
    ControlLook::Frame(cr, rc, enabled ? kListBorder : ControlLook::kBorder);
}

void CListBox::UserSelect(int index, bool evenIfSelected)
{
    // Keys leave evenIfSelected false, so Up on the first entry does not notify the parent again.
    if (index < 0 || index >= int(items_.size()) || (index == selected_ && !evenIfSelected))
        return;
    // The selection changes before the notification, so the parent can read the new one with
    // GetCurSel.
    OnSetCurSel(index);
    if (GetStyle() & LBS_NOTIFY)
        NotifyParent(m_hWnd, LBN_SELCHANGE);
}

// A click tells the parent even on the selected entry, as the system's list
// box does: the parent takes it as the user's choice again.
void CListBox::OnLButtonDown(POINT client)
{
    SetFocus();
    // The test leaves out the top border, where -1 / 18 would round to 0 and pick the first
    // visible row. With top_ 3, y = 40 gives 3 + 39 / 18 = 5. Clicks below the last entry are
    // turned away by UserSelect.
    if (client.y >= 1)
        UserSelect(top_ + (client.y - 1) / kItemHeight, true);
}

void CListBox::OnKeyDown(int vk)
{
    if (items_.empty())
        return;
    const int last = int(items_.size()) - 1;
    switch (vk) {
    case VK_UP:
        // With nothing selected, selected_ is -1, so both Up and Down choose the first entry.
        UserSelect(std::max(0, selected_ - 1));
        break;
    case VK_DOWN:
        UserSelect(std::min(last, selected_ + 1));
        break;
    case VK_HOME:
        UserSelect(0);
        break;
    case VK_END:
        UserSelect(last);
        break;
    default:
        break;
    }
}

void CListBox::OnVScroll(int code, int position)
{
    // The steps are not checked against the ends here, as ScrollTo clamps them.
    switch (code) {
    case SB_LINEUP:
        ScrollTo(top_ - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(top_ + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(top_ - VisibleRows());
        break;
    case SB_PAGEDOWN:
        ScrollTo(top_ + VisibleRows());
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        ScrollTo(position);
        break;
    default:
        break;
    }
}

LRESULT CListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        return 0;
    case WM_VSCROLL:
        OnVScroll(int(LOWORD(wParam)), int(std::int16_t(HIWORD(wParam))));
        return 0;
    case WM_MOUSEWHEEL:
        // Turning the wheel towards the user gives a negative delta: -120 moves the list down by 3
        // rows.
        ScrollTo(top_ - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * kWheelRows);
        return 0;
    case WM_SIZE:
        // A new height changes the number of visible rows, and with it the page size and the
        // highest top.
        UpdateScrollBar();
        Invalidate();
        return 0;
    case WM_GETDLGCODE:
        // Without this the dialog would use the arrow keys to move the focus between controls.
        return DLGC_WANTARROWS;
    // The selection's colour depends on the focus and the text colour on the enabled state, so
    // each of these needs a repaint.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        Invalidate();
        return 0;
    case LB_ADDSTRING:
        items_.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
        UpdateScrollBar();
        Invalidate();
        return LRESULT(items_.size() - 1);
    case LB_GETCOUNT:
        return LRESULT(items_.size());
    case LB_GETCURSEL:
        return selected_;
    case LB_SETCURSEL:
        return OnSetCurSel(int(wParam));
    case LB_GETTEXT:
        return OnGetText(int(wParam), reinterpret_cast<std::wstring*>(lParam));
    case LB_RESETCONTENT:
        OnResetContent();
        return 0;
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETTOPINDEX:
        ScrollTo(int(wParam));
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

}
