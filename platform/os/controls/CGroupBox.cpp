/*
 * Draws a captioned frame and leaves its interior alone. OnPaint works in layers: first the frame,
 * then a patch of face colour over its top edge, then the caption on that patch. Changes to the
 * text or the enabled state only trigger a repaint, since both are read while painting.
 */
#include "platform/os/controls/CGroupBox.h"

#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlPaint.h"

#include <cmath>

namespace os {
namespace {

constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

// One etched line of the frame: dark, with a light line beside it.
void EtchedRect(cairo_t* cr, const RECT& r)
{
    // Fills four strips one pixel wide just inside the box. Right and bottom are exclusive, hence
    // the - 1. The colour passed may be the light one too.
    const auto line = [cr](const RECT& box, COLORREF dark) {
        ControlLook::Fill(cr, {box.left, box.top, box.right, box.top + 1}, dark);
        ControlLook::Fill(cr, {box.left, box.bottom - 1, box.right, box.bottom}, dark);
        ControlLook::Fill(cr, {box.left, box.top, box.left + 1, box.bottom}, dark);
        ControlLook::Fill(cr, {box.right - 1, box.top, box.right, box.bottom}, dark);
    };
    // The light box sits one pixel right and down of the dark one. It goes first so that the dark
    // line wins where the two cross.
    line({r.left + 1, r.top + 1, r.right, r.bottom}, ControlLook::kEtchedLight);
    line({r.left, r.top, r.right - 1, r.bottom - 1}, ControlLook::kEtchedDark);
}

}

bool CGroupBox::Create(const std::wstring& text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    // WS_EX_TRANSPARENT makes the system paint the siblings beneath this window before it.
    return CreateEx(WS_EX_TRANSPARENT, kClassName, text, style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr,
                    id);
}

void CGroupBox::SetWindowText(const std::wstring& text) const
{
    SendMessage(WM_SETTEXT, 0, LPARAM(text.c_str()));
}

LRESULT CGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // Claims the erase without painting, so whatever already shows inside the frame stays.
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

void CGroupBox::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    const int textHeight = int(std::lround(ControlLook::DialogFont().GetHeight()));
    // Lowers the top edge to the middle of the caption: a text height of 15 starts the frame 7
    // pixels down.
    EtchedRect(cr, {rc.left, rc.top + textHeight / 2, rc.right, rc.bottom});
    const std::wstring text = GetWindowText();
    // Without a caption the top edge stays unbroken.
    if (text.empty())
        return;
    const int left = rc.left + kCaptionIndent;
    // Leaves a gap on both sides of the text. A caption 40 wide, with rc.left at 0, gets a patch
    // from 8 to 52 and its text starts at 10.
    RECT caption{left, rc.top, left + ControlLook::TextWidth(text) + 2 * kCaptionGap, rc.top + textHeight};
    ControlLook::Fill(cr, caption, ControlLook::kFace);
    ControlLook::Text(cr, text, {caption.left + kCaptionGap, caption.top, caption.right, caption.bottom},
                      IsWindowEnabled() ? ControlLook::kText : ControlLook::kGrayText, 0);
}

LRESULT CGroupBox::OnSetText(WPARAM wParam, LPARAM lParam)
{
    LRESULT result = Default(WM_SETTEXT, wParam, lParam);
    Invalidate();
    return result;
}

}
