/*
 * Implements a drop-down list whose public methods mostly send CB_ messages to its own window, so
 * calls on the object and messages to the handle take the same path through WindowProc. The
 * entries and the selected index live here, while the popup list shows them and reports a pick
 * through a callback. The selected index is either -1 or a valid index into the entries. Choices
 * by the user pass through UserSelect, which notifies the parent; selection by message does not.
 */
#include "platform/os/controls/CComboBox.h"

#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlNotify.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kArrowWidth = 17;
constexpr int kTextIndent = 4;
constexpr COLORREF kFieldFace = RGB(225, 225, 225);

}

bool CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    // Only the top 21 pixels of the given rectangle are used, so one that is 200 high still gives
    // a field 21 high.
    RECT field{rect.left, rect.top, rect.right, rect.top + kFieldHeight};
    return CreateEx(0, kClassName, L"", style | WS_CHILD, field, parent ? parent->m_hWnd : nullptr, id);
}

int CComboBox::AddString(const std::wstring& text) const
{
    return int(SendMessage(CB_ADDSTRING, 0, LPARAM(text.c_str())));
}

int CComboBox::GetCount() const
{
    return int(SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const
{
    return int(SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int index) const
{
    return int(SendMessage(CB_SETCURSEL, WPARAM(index)));
}

void CComboBox::ResetContent() const
{
    SendMessage(CB_RESETCONTENT);
}

std::wstring CComboBox::GetLBText(int index) const
{
    // This control takes a pointer to a std::wstring in lParam, not a character buffer. A bad
    // index leaves the text empty, which looks the same as an empty entry.
    std::wstring text;
    SendMessage(CB_GETLBTEXT, WPARAM(index), LPARAM(&text));
    return text;
}

bool CComboBox::GetDroppedState() const
{
    return SendMessage(CB_GETDROPPEDSTATE) != 0;
}

void CComboBox::ShowDropDown(bool show) const
{
    SendMessage(CB_SHOWDROPDOWN, WPARAM(show));
}

LRESULT CComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_GETDLGCODE:
        // While the list is open the field asks for all keys, so that Enter and Escape reach
        // OnKeyDown and not the dialog's default buttons. While it is closed, only the arrows are
        // claimed.
        return DLGC_WANTARROWS | (list_.IsOpen() ? DLGC_WANTALLKEYS : 0);
    case CB_ADDSTRING:
        items_.emplace_back(reinterpret_cast<const wchar_t*>(lParam));
        return LRESULT(items_.size() - 1);
    case CB_GETCOUNT:
        return LRESULT(items_.size());
    case CB_GETCURSEL:
        return selected_;
    case CB_SETCURSEL:
        return OnSetCurSel(int(wParam));
    case CB_GETLBTEXT:
        return OnGetLBText(int(wParam), reinterpret_cast<std::wstring*>(lParam));
    case CB_RESETCONTENT:
        items_.clear();
        // Must go together with the entries: OnPaint checks only that the index is not negative
        // before using it.
        selected_ = -1;
        Invalidate();
        return 0;
    case CB_SHOWDROPDOWN:
        if (wParam)
            OpenList();
        else
            list_.Close();
        // The answer is 1 even when there are no entries and so nothing opened.
        return 1;
    case CB_GETDROPPEDSTATE:
        return list_.IsOpen() ? 1 : 0;
    case WM_DESTROY:
        list_.Close();
        return Default(message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}

LRESULT CComboBox::OnSetCurSel(int index)
{
    // With three entries, 2 selects the last one, while 3 clears the selection and returns CB_ERR.
    // Passing -1 clears it as well, and its result of -1 has the same value as CB_ERR.
    if (index < -1 || index >= int(items_.size())) {
        selected_ = -1;
        Invalidate();
        return CB_ERR;
    }
    selected_ = index;
    Invalidate();
    return index;
}

LRESULT CComboBox::OnGetLBText(int index, std::wstring* out) const
{
    // On failure the caller's string is left as it was; on success the result is its length in
    // characters.
    if (!out || index < 0 || index >= int(items_.size()))
        return CB_ERR;
    *out = items_[size_t(index)];
    return LRESULT(out->size());
}

void CComboBox::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    bool enabled = IsWindowEnabled();
    bool focused = GetFocus() == m_hWnd;
    ControlLook::Fill(cr, rc, enabled ? kFieldFace : ControlLook::kDisabledFace);
    ControlLook::Frame(cr, rc, focused || list_.IsOpen() ? ControlLook::kHotBorder : ControlLook::kBorder);
    RECT text{rc.left + kTextIndent, rc.top, rc.right - kArrowWidth, rc.bottom};
    if (selected_ >= 0)
        ControlLook::Text(cr, items_[size_t(selected_)], text, enabled ? ControlLook::kText : ControlLook::kGrayText,
                          ControlLook::kVCenter);
    ControlLook::DropArrow(cr, {rc.right - kArrowWidth, rc.top, rc.right, rc.bottom},
                           enabled ? ControlLook::kText : ControlLook::kGrayText);
    if (focused)
        ControlLook::FocusFrame(cr, {rc.left + 2, rc.top + 2, rc.right - kArrowWidth, rc.bottom - 2});
}

void CComboBox::OpenList()
{
    // An empty list is not opened, and a list that is open is left as it is.
    if (list_.IsOpen() || items_.empty())
        return;
    RECT field = GetWindowRect();
    HWND self = m_hWnd;
    list_.Open(self, field, items_, selected_, [this, self](int index) {
        if (!IsWindow(self))
            return;
        // Repaint on a dismissal too, since the border is drawn hot while the list is open. A
        // negative index means that nothing was picked.
        Invalidate();
        if (index >= 0)
            UserSelect(index);
    });
    Invalidate();
}

void CComboBox::UserSelect(int index)
{
    // Picking the current entry again sends no notification. Otherwise the selection is stored
    // first, so the parent reads the new one while handling CBN_SELCHANGE.
    if (index == selected_)
        return;
    OnSetCurSel(index);
    NotifyParent(m_hWnd, CBN_SELCHANGE);
}

void CComboBox::OnLButtonDown()
{
    if (GetFocus() != m_hWnd)
        SetFocus();
    if (list_.IsOpen())
        list_.Close();
    else
        OpenList();
}

void CComboBox::OnKeyDown(int vk)
{
    // With the list open, Up and Down move only its highlight; Enter closes it with the
    // highlighted index, which comes back through the callback. The return below keeps Home, End
    // and F4 from acting on the field meanwhile.
    if (list_.IsOpen()) {
        switch (vk) {
        case VK_UP:
            list_.MoveHot(-1);
            break;
        case VK_DOWN:
            list_.MoveHot(1);
            break;
        case VK_RETURN:
            list_.Close(list_.HotIndex());
            break;
        case VK_ESCAPE:
            list_.Close();
            break;
        default:
            break;
        }
        return;
    }
    if (items_.empty())
        return;
    int last = int(items_.size()) - 1;
    switch (vk) {
    case VK_UP:
        // With nothing selected, Up gives max(0, -2) and Down gives min(last, 0), so both pick the
        // first entry. At either end the index stays the same and UserSelect does nothing.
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
    case VK_F4:
        OpenList();
        break;
    default:
        break;
    }
}

}
