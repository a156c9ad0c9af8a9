/*
 * Paints and runs a button that is either a push button or a check box, chosen by its style. The
 * public check and text calls send messages to the window, which come back to the handlers here.
 * Clicks from the mouse or keyboard (OnClicked) and from BM_CLICK all meet in NotifyClicked. The
 * look is read from behavior_ at each paint, so a change of state only has to invalidate.
 */
#include "platform/os/controls/CButton.h"

#include "platform/os/ItemSink.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlNotify.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr COLORREF kPushedFace = RGB(204, 228, 247);
constexpr COLORREF kPushedBorder = RGB(0, 84, 153);
constexpr COLORREF kDisabledBorder = RGB(191, 191, 191);
constexpr COLORREF kCheckBorder = RGB(51, 51, 51);
constexpr int kCheckSize = 13;
constexpr int kCheckGap = 4;

}

bool CButton::Create(const std::wstring& text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, text, style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

void CButton::DescribeItems(ItemSink& sink) const
{
    sink.Checked(IsCheckBox() && check_ != 0);
}

int CButton::GetCheck() const
{
    return int(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int check) const
{
    SendMessage(BM_SETCHECK, WPARAM(check));
}

bool CButton::IsCheckBox() const
{
    // The type is a number within the mask, not a set of flags: BS_AUTOCHECKBOX is 3 and shares a
    // bit with BS_DEFPUSHBUTTON, which is 1, so the whole value is compared.
    return (GetStyle() & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}

LRESULT CButton::OnSetCheck(WPARAM check)
{
    // An unchanged value causes no repaint, and the parent is not told in either case; only
    // NotifyClicked does that.
    if (check_ != check) {
        check_ = check;
        Invalidate();
    }
    return 0;
}

void CButton::SetWindowText(const std::wstring& text) const
{
    SendMessage(WM_SETTEXT, 0, LPARAM(text.c_str()));
}

LRESULT CButton::OnOtherMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_CLICK:
        NotifyClicked();
        return 0;
    case BM_GETCHECK:
        return LRESULT(check_);
    case BM_SETCHECK:
        return OnSetCheck(wParam);
    default:
        return CButtonControl::OnOtherMessage(message, wParam, lParam);
    }
}

void CButton::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    bool enabled = IsWindowEnabled();
    if (IsCheckBox())
        PaintCheckBox(cr, rc, enabled);
    else
        PaintPushButton(cr, rc, enabled);
}

void CButton::PaintCheckBox(cairo_t* cr, const RECT& rc, bool enabled)
{
    ControlLook::Fill(cr, rc, ControlLook::kFace);
    // Centres the box in the height: 23 pixels give a top of (23 - 13) / 2 = 5.
    int top = rc.top + (rc.bottom - rc.top - kCheckSize) / 2;
    RECT box{rc.left, top, rc.left + kCheckSize, top + kCheckSize};
    bool hot = enabled && (behavior_.IsHovered() || behavior_.IsPushed());
    ControlLook::Fill(cr, box, behavior_.IsPushed() ? kPushedFace : ControlLook::kWindow);
    ControlLook::Frame(cr, box, !enabled ? kDisabledBorder : hot ? ControlLook::kHotBorder : kCheckBorder);
    if (check_ == BST_CHECKED)
        ControlLook::CheckMark(cr, box, enabled ? ControlLook::kText : ControlLook::kGrayText);
    RECT text{box.right + kCheckGap, rc.top, rc.right, rc.bottom};
    ControlLook::Text(cr, GetWindowText(), text, enabled ? ControlLook::kText : ControlLook::kGrayText,
                      ControlLook::kVCenter);
    if (GetFocus() == m_hWnd) {
        // The focus frame hugs the text but stops at the control's edge: text from 17 and 40 wide
        // ends it at 59, or at rc.right if that is less.
        int right = std::min(int(rc.right), int(text.left) + ControlLook::TextWidth(GetWindowText()) + 2);
        ControlLook::FocusFrame(cr, {text.left - 1, rc.top, right, rc.bottom});
    }
}

void CButton::PaintPushButton(cairo_t* cr, const RECT& rc, bool enabled)
{
    bool isDefault = (GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    COLORREF face = ControlLook::kButtonFace;
    COLORREF border = isDefault ? ControlLook::kHotBorder : ControlLook::kBorder;
    // Disabled wins over pushed, and pushed over hovered; a default button keeps its stronger
    // border only while none of them applies.
    if (!enabled) {
        face = ControlLook::kDisabledFace;
        border = kDisabledBorder;
    } else if (behavior_.IsPushed()) {
        face = kPushedFace;
        border = kPushedBorder;
    } else if (behavior_.IsHovered()) {
        face = ControlLook::kHotFace;
        border = ControlLook::kHotBorder;
    }
    ControlLook::Fill(cr, rc, face);
    ControlLook::Frame(cr, rc, border);
    // A second frame one pixel further in makes the default button's border two pixels thick, in
    // whatever colour was chosen above.
    if (isDefault && enabled)
        ControlLook::Frame(cr, {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, border);
    ControlLook::Text(cr, GetWindowText(), rc, enabled ? ControlLook::kText : ControlLook::kGrayText,
                      ControlLook::kCenter | ControlLook::kVCenter);
    if (GetFocus() == m_hWnd)
        ControlLook::FocusFrame(cr, {rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3});
}

void CButton::NotifyClicked()
{
    // The check changes before the parent hears of the click, so a BN_CLICKED handler that calls
    // GetCheck gets the new value. Any value other than BST_CHECKED turns into BST_CHECKED.
    if (IsCheckBox())
        OnSetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    NotifyParent(m_hWnd, BN_CLICKED);
}

LRESULT CButton::OnSetText(const wchar_t*)
{
    // The default handling takes the new text first, and its result is what the sender gets back.
    LRESULT result = DefaultHandling();
    Invalidate();
    return result;
}

}
