#include "platform/os/controls/CButton.h"

#include "platform/os/MessageCrackers.h"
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
    return (GetStyle() & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}

LRESULT CButton::OnSetCheck(WPARAM check)
{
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

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEMOVE:
        OnMouseMove(PointFromLParam(lParam));
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(PointFromLParam(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        OnCaptureChanged(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        return 0;
    case WM_KEYUP:
        OnKeyUp(int(wParam));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        OnFocusChange(message == WM_SETFOCUS);
        return 0;
    case WM_ENABLE:
        Invalidate();
        return 0;
    case WM_SETTEXT:
        return OnSetText(wParam, lParam);
    case BM_CLICK:
        NotifyClicked();
        return 0;
    case BM_GETCHECK:
        return LRESULT(check_);
    case BM_SETCHECK:
        return OnSetCheck(wParam);
    default:
        return Default(message, wParam, lParam);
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
    int top = rc.top + (rc.bottom - rc.top - kCheckSize) / 2;
    RECT box{rc.left, top, rc.left + kCheckSize, top + kCheckSize};
    bool hot = enabled && (behavior_.Hot() || behavior_.Pushed());
    ControlLook::Fill(cr, box, behavior_.Pushed() ? kPushedFace : ControlLook::kWindow);
    ControlLook::Frame(cr, box, !enabled ? kDisabledBorder : hot ? ControlLook::kHotBorder : kCheckBorder);
    if (check_ == BST_CHECKED)
        ControlLook::CheckMark(cr, box, enabled ? ControlLook::kText : ControlLook::kGrayText);
    RECT text{box.right + kCheckGap, rc.top, rc.right, rc.bottom};
    ControlLook::Text(cr, GetWindowText(), text, enabled ? ControlLook::kText : ControlLook::kGrayText,
                      ControlLook::kVCenter);
    if (GetFocus() == m_hWnd) {
        int right = std::min(int(rc.right), int(text.left) + ControlLook::TextWidth(GetWindowText()) + 2);
        ControlLook::FocusFrame(cr, {text.left - 1, rc.top, right, rc.bottom});
    }
}

void CButton::PaintPushButton(cairo_t* cr, const RECT& rc, bool enabled)
{
    bool isDefault = (GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    COLORREF face = ControlLook::kButtonFace;
    COLORREF border = isDefault ? ControlLook::kHotBorder : ControlLook::kBorder;
    if (!enabled) {
        face = ControlLook::kDisabledFace;
        border = kDisabledBorder;
    } else if (behavior_.Pushed()) {
        face = kPushedFace;
        border = kPushedBorder;
    } else if (behavior_.Hot()) {
        face = ControlLook::kHotFace;
        border = ControlLook::kHotBorder;
    }
    ControlLook::Fill(cr, rc, face);
    ControlLook::Frame(cr, rc, border);
    if (isDefault && enabled)
        ControlLook::Frame(cr, {rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, border);
    ControlLook::Text(cr, GetWindowText(), rc, enabled ? ControlLook::kText : ControlLook::kGrayText,
                      ControlLook::kCenter | ControlLook::kVCenter);
    if (GetFocus() == m_hWnd)
        ControlLook::FocusFrame(cr, {rc.left + 3, rc.top + 3, rc.right - 3, rc.bottom - 3});
}

void CButton::Apply(ButtonBehavior::Outcome outcome)
{
    if (outcome.repaint)
        Invalidate();
    if (outcome.clicked)
        NotifyClicked();
}

void CButton::NotifyClicked()
{
    if (IsCheckBox())
        OnSetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    NotifyParent(m_hWnd, BN_CLICKED);
}

void CButton::OnMouseMove(POINT client)
{
    Apply(behavior_.OnMouseMove(m_hWnd, client));
}

void CButton::OnMouseLeave()
{
    Apply(behavior_.OnMouseLeave());
}

void CButton::OnLButtonDown(POINT client)
{
    SetFocus();
    Apply(behavior_.OnLButtonDown(m_hWnd, client));
}

void CButton::OnLButtonUp(POINT client)
{
    Apply(behavior_.OnLButtonUp(m_hWnd, client));
}

void CButton::OnCaptureChanged(HWND newCapture)
{
    Apply(behavior_.OnCaptureChanged(m_hWnd, newCapture));
}

void CButton::OnKeyDown(int vk)
{
    Apply(behavior_.OnKeyDown(vk));
}

void CButton::OnKeyUp(int vk)
{
    Apply(behavior_.OnKeyUp(vk));
}

void CButton::OnFocusChange(bool gained)
{
    if (gained)
        Invalidate();
    else
        Apply(behavior_.OnKillFocus());
}

LRESULT CButton::OnSetText(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = Default(WM_SETTEXT, wParam, lParam);
    Invalidate();
    return result;
}

}
