/*
 * Paints either a text label or an etched rule, chosen from the window style at each paint. The
 * control keeps no copy of its text: SetWindowText sends WM_SETTEXT, OnSetText hands it to the
 * default processing and repaints, and OnPaint reads it back with GetWindowText.
 */
#include "platform/os/controls/CStatic.h"

#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlPaint.h"

namespace os {

bool CStatic::Create(const std::wstring& text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, text, style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

void CStatic::SetWindowText(const std::wstring& text) const
{
    SendMessage(WM_SETTEXT, 0, LPARAM(text.c_str()));
}

LRESULT CStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    // OnPaint fills the whole client area, so a separate erase would only add flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT:
        return OnSetText(wParam, lParam);
    case WM_ENABLE:
        Invalidate();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

void CStatic::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    ControlLook::Fill(cr, rc, ControlLook::kFace);
    // The masked bits hold one type number, not separate flags, hence the comparisons with ==.
    // Types not named here are drawn as left-aligned text.
    DWORD type = GetStyle() & SS_TYPEMASK;
    if (type == SS_ETCHEDHORZ) {
        ControlLook::HorizontalLine(cr, rc.left, rc.right, rc.top, ControlLook::kEtchedDark);
        ControlLook::HorizontalLine(cr, rc.left, rc.right, rc.top + 1, ControlLook::kEtchedLight);
    } else {
        unsigned flags = ControlLook::kWordBreak;
        if (type == SS_CENTER)
            flags |= ControlLook::kCenter;
        else if (type == SS_RIGHT)
            flags |= ControlLook::kRight;
        COLORREF color = IsWindowEnabled() ? ControlLook::kText : ControlLook::kGrayText;
        ControlLook::Text(cr, GetWindowText(), rc, color, flags);
    }
}

LRESULT CStatic::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // The default processing must run before the repaint is requested, and its result is what the
    // sender gets.
    LRESULT result = Default(WM_SETTEXT, wParam, lParam);
    Invalidate();
    return result;
}

}
