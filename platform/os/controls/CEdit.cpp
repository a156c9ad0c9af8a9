/*
 * Implements a single-line edit on top of the window's own text, which is read with GetWindowText
 * and stored through Default(WM_SETTEXT). The class itself keeps only caret_, anchor_ and scroll_:
 * the selection lies between anchor and caret in either order, and is empty when they are equal.
 * WindowProc sends keys and mouse input to handlers that end in MoveCaret or ReplaceSelection.
 * Both finish in PlaceCaret, which scrolls the caret into view and repaints. The public setters
 * send messages, so they reach the same state through WindowProc.
 */
#include "platform/os/controls/CEdit.h"

#include "platform/os/MessageCrackers.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlNotify.h"
#include "platform/os/controls/ControlPaint.h"

#include <algorithm>

namespace os {
namespace {

constexpr int kPadding = 3;
constexpr COLORREF kEditBorder = RGB(122, 122, 122);
constexpr COLORREF kDisabledField = RGB(240, 240, 240);
constexpr COLORREF kDisabledBorder = RGB(204, 204, 204);
constexpr wchar_t kFirstPrintable = 0x20;
// Lies above kFirstPrintable, so OnChar has to reject it separately.
constexpr wchar_t kDeleteChar = 0x7F;

}

bool CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    if (!CreateEx(0, kClassName, L"", style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id))
        return false;
    // The cursor is a value of the window class, so this affects every window of that class. It
    // needs m_hWnd, hence the check on CreateEx first.
    os::SetClassLongPtr(m_hWnd, GCLP_HCURSOR, LONG_PTR(LoadCursor(IDC_IBEAM)));
    return true;
}

void CEdit::SetSel(int start, int end) const
{
    SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
}

void CEdit::SetWindowText(const std::wstring& text) const
{
    SendMessage(WM_SETTEXT, 0, LPARAM(text.c_str()));
}

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // OnPaint fills the whole client area, so a separate erase would only add flicker.
        return 1;
    case WM_CHAR:
        OnChar(wchar_t(wParam));
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(int(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(wParam, PointFromLParam(lParam));
        return 0;
    case WM_LBUTTONUP:
        // Releases the capture only when this edit holds it, as a button-up can arrive without a
        // matching press here.
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
        return 0;
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus();
        return 0;
    case WM_SETTEXT:
        return OnSetText(wParam, lParam);
    case WM_GETDLGCODE:
        return OnGetDlgCode();
    case EM_SETSEL:
        OnSetSel(int(wParam), int(lParam));
        return 0;
    case EM_GETSEL:
        // The smaller position goes in the low word: anchor 7 and caret 3 give 3 and 7. The
        // direction of the selection is lost.
        return MAKELPARAM(std::min(anchor_, caret_), std::max(anchor_, caret_));
    case WM_ENABLE:
        Invalidate();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

// Client x of the boundary before the given character, found by measuring the text in front of it.
// With 50 pixels of text before it and scroll_ 20 the result is 3 + 50 - 20 = 33. Positions
// outside the text are clamped.
int CEdit::TextX(int position) const
{
    std::wstring text = GetWindowText();
    position = std::clamp(position, 0, int(text.size()));
    return kPadding + ControlLook::TextWidth(std::wstring_view(text).substr(0, size_t(position))) - scroll_;
}

// Tries every character boundary and keeps the nearest. With boundaries at 3, 11 and 19, x = 14
// gives distances 11, 3 and 5, so position 1. The strict comparison lets the left one win a tie.
int CEdit::PositionAt(int x) const
{
    std::wstring text = GetWindowText();
    int best = 0;
    int bestDistance = std::abs(TextX(0) - x);
    for (int i = 1; i <= int(text.size()); ++i) {
        int distance = std::abs(TextX(i) - x);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void CEdit::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    bool enabled = IsWindowEnabled();
    ControlLook::Fill(cr, rc, enabled ? ControlLook::kWindow : kDisabledField);
    ControlLook::Frame(cr, rc, enabled ? (GetFocus() == m_hWnd ? ControlLook::kHotBorder : kEditBorder) : kDisabledBorder);
    RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
    std::wstring text = GetWindowText();
    int from = std::min(anchor_, caret_);
    int to = std::max(anchor_, caret_);
    // The selection survives a loss of focus but is shown only while the edit has it.
    if (GetFocus() == m_hWnd && from != to) {
        // Limited to the inner rectangle because the clip is not set yet, and a selection scrolled
        // partly out of view would paint over the border.
        RECT selection{std::max(int(inner.left), TextX(from)), inner.top + 1, std::min(int(inner.right), TextX(to)),
                       inner.bottom - 1};
        ControlLook::Fill(cr, selection, ControlLook::kHighlight);
    }
    // Shifted left by the scroll offset and extended far to the right so long text has room. The
    // clip below cuts it to the field.
    RECT textRect{inner.left + kPadding - scroll_, inner.top, inner.right + 4096, inner.bottom};
    cairo_save(cr);
    cairo_rectangle(cr, inner.left, inner.top, inner.right - inner.left, inner.bottom - inner.top);
    cairo_clip(cr);
    ControlLook::Text(cr, text, textRect, enabled ? ControlLook::kText : ControlLook::kGrayText, ControlLook::kVCenter);
    // Draws the same text again at the same place in the highlight colour. This clip narrows the
    // one already set, so only the selected part changes colour, and cairo_restore drops both.
    if (GetFocus() == m_hWnd && from != to) {
        cairo_rectangle(cr, TextX(from), inner.top, TextX(to) - TextX(from), inner.bottom - inner.top);
        cairo_clip(cr);
        ControlLook::Text(cr, text, textRect, ControlLook::kHighlightText, ControlLook::kVCenter);
    }
    cairo_restore(cr);
}

// Scrolls just enough to bring the caret inside the padding. In a client area 100 wide the limit
// is 97, so a caret at 120 adds 23 to scroll_. A caret at -7 with scroll_ 30 takes 10 off, leaving
// 20, which puts it at 3.
void CEdit::PlaceCaret()
{
    RECT rc = GetClientRect();
    int x = TextX(caret_);
    int right = rc.right - kPadding;
    if (x > right)
        scroll_ += x - right;
    else if (x < kPadding)
        scroll_ = std::max(0, scroll_ - (kPadding - x));
    // TextX is asked again because scroll_ may have changed above. The system caret exists only
    // while the edit has the focus.
    if (GetFocus() == m_hWnd)
        SetCaretPos(TextX(caret_), 3);
    Invalidate();
}

void CEdit::Notify(UINT code)
{
    NotifyParent(m_hWnd, code);
}

// Replaces the selected range, or inserts when it is empty. In "abcdef" with anchor 4 and caret 1,
// "X" gives "aXef" and the caret lands at 2. Both positions must already lie within the text.
void CEdit::ReplaceSelection(const std::wstring& with)
{
    std::wstring text = GetWindowText();
    int from = std::min(anchor_, caret_);
    int to = std::max(anchor_, caret_);
    text.replace(size_t(from), size_t(to - from), with);
    // Goes to Default rather than SetWindowText, because OnSetText would move the caret to the end
    // and reset the scroll offset.
    Default(WM_SETTEXT, 0, LPARAM(text.c_str()));
    caret_ = anchor_ = from + int(with.size());
    PlaceCaret();
    // Sent last, so a parent that reads the edit in its handler finds the new text and caret.
    Notify(EN_CHANGE);
}

// Clamps the position, which lets the arrow keys pass caret_ - 1 or caret_ + 1 unchecked. With
// extend the anchor stays put and the selection grows or shrinks.
void CEdit::MoveCaret(int position, bool extend)
{
    caret_ = std::clamp(position, 0, int(GetWindowText().size()));
    if (!extend)
        anchor_ = caret_;
    PlaceCaret();
}

void CEdit::OnChar(wchar_t ch)
{
    if (ch == VK_BACK) {
        // With nothing selected, the character before the caret becomes the selection: caret 3
        // sets anchor 2, and the range 2..3 is removed.
        if (anchor_ == caret_ && caret_ > 0)
            anchor_ = caret_ - 1;
        ReplaceSelection(L"");
        return;
    }
    // Drops the remaining control characters, such as Tab, Enter and Esc, which also arrive as
    // WM_CHAR.
    if (ch < kFirstPrintable || ch == kDeleteChar)
        return;
    ReplaceSelection(std::wstring(1, ch));
}

void CEdit::OnKeyDown(int vk)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    int length = int(GetWindowText().size());
    switch (vk) {
    case VK_LEFT:
        MoveCaret(caret_ - 1, shift);
        break;
    case VK_RIGHT:
        MoveCaret(caret_ + 1, shift);
        break;
    case VK_HOME:
        MoveCaret(0, shift);
        break;
    case VK_END:
        MoveCaret(length, shift);
        break;
    case VK_DELETE:
        // The mirror of Backspace: the anchor steps past the next character so that it is the one
        // removed.
        if (anchor_ == caret_ && caret_ < length)
            anchor_ = caret_ + 1;
        ReplaceSelection(L"");
        break;
    default:
        break;
    }
}

void CEdit::OnLButtonDown(POINT client)
{
    // Focus comes first because OnSetFocus creates the system caret that MoveCaret then positions.
    if (GetFocus() != m_hWnd)
        SetFocus();
    bool shift = GetKeyState(VK_SHIFT) < 0;
    MoveCaret(PositionAt(client.x), shift);
    // Keeps mouse moves coming when a drag leaves the edit. OnMouseMove extends the selection only
    // while this capture holds.
    SetCapture();
}

void CEdit::OnMouseMove(WPARAM flags, POINT client)
{
    if ((flags & MK_LBUTTON) && GetCapture() == m_hWnd)
        MoveCaret(PositionAt(client.x), true);
}

void CEdit::OnSetFocus()
{
    RECT rc = GetClientRect();
    // The caret stands 3 pixels from the top and bottom, matching the y in PlaceCaret: a client
    // height of 22 gives 16. It must be created before it can be placed and shown.
    CreateCaret(m_hWnd, 1, std::max(1, int(rc.bottom - rc.top) - 6));
    PlaceCaret();
    ShowCaret(m_hWnd);
}

void CEdit::OnKillFocus()
{
    DestroyCaret();
    Invalidate();
    Notify(EN_KILLFOCUS);
}

LRESULT CEdit::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // The text is stored first because its new length gives the caret position. No EN_CHANGE is
    // sent on this path, so text set by the program is not reported as an edit.
    LRESULT result = Default(WM_SETTEXT, wParam, lParam);
    caret_ = anchor_ = int(GetWindowText().size());
    scroll_ = 0;
    PlaceCaret();
    return result;
}

LRESULT CEdit::OnGetDlgCode() const
{
    // DLGC_WANTALLKEYS keeps the dialog from acting on Enter and Esc before the edit sees them.
    return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL | (wantAllKeys_ ? DLGC_WANTALLKEYS : 0);
}

// -1 as the start clears the selection; -1 as the end means the end of the text.
void CEdit::OnSetSel(int start, int end)
{
    int length = int(GetWindowText().size());
    // Clearing leaves the caret where it is and brings the anchor to it. Otherwise (0, -1) on five
    // characters selects 0..5, and a start beyond the end, as in (4, 2), leaves the caret in front
    // of the anchor.
    if (start < 0) {
        anchor_ = caret_;
    } else {
        anchor_ = std::clamp(start, 0, length);
        caret_ = end < 0 ? length : std::clamp(end, 0, length);
    }
    PlaceCaret();
}

}
