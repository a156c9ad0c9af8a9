/*
 * Shows a colour swatch with a drop arrow and lets the user change the colour through a popup
 * palette. A click opens the palette, whose callback brings the choice to OnChosen; that stores
 * the colour and then notifies the parent. The automatic entry is kept as a marker in color_, and
 * painting resolves it to a real colour through GetShownColor.
 */
#include "platform/os/controls/CColorButton.h"

#include "platform/os/controls/CColorDialog.h"
#include "platform/os/controls/ControlClass.h"
#include "platform/os/controls/ControlLook.h"
#include "platform/os/controls/ControlMessages.h"
#include "platform/os/controls/ControlNotify.h"
#include "platform/os/controls/ControlPaint.h"

namespace os {
namespace {

constexpr int kArrowWidth = 16;
constexpr int kSwatchInset = 4;
constexpr COLORREF kSwatchBorder = RGB(100, 100, 100);

}

bool CColorButton::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    ControlClass::Ensure(kClassName);
    return CreateEx(0, kClassName, L"", style | WS_CHILD, rect, parent ? parent->m_hWnd : nullptr, id);
}

void CColorButton::EnableAutomaticButton(const std::wstring& text, COLORREF automaticColor, bool enable)
{
    automaticText_ = text;
    automaticColor_ = automaticColor;
    automaticEnabled_ = enable;
    // The swatch may be showing the automatic colour, so it is repainted. The text for other
    // colours appears only in the palette and needs no repaint.
    Invalidate();
}

void CColorButton::EnableOtherButton(const std::wstring& text, bool enable)
{
    otherText_ = text;
    otherEnabled_ = enable;
}

void CColorButton::SetColor(COLORREF color)
{
    // Setting the colour from code does not notify the parent; only OnChosen does.
    color_ = color;
    Invalidate();
}

void CColorButton::OnPaint()
{
    ControlPaint paint(m_hWnd);
    cairo_t* cr = paint.Context();
    if (!cr)
        return;
    RECT rc = GetClientRect();
    bool enabled = IsWindowEnabled();
    COLORREF face = !enabled                                  ? ControlLook::kDisabledFace
                    : behavior_.IsHovered() || palette_.IsOpen() ? ControlLook::kHotFace
                                                           : ControlLook::kButtonFace;
    ControlLook::Fill(cr, rc, face);
    ControlLook::Frame(cr, rc, behavior_.IsHovered() || palette_.IsOpen() ? ControlLook::kHotBorder : ControlLook::kBorder);
    // For a button of 60 by 22 the swatch runs from (4, 4) to (44, 18), and the arrow takes 44 to
    // 60.
    RECT swatch{rc.left + kSwatchInset, rc.top + kSwatchInset, rc.right - kArrowWidth, rc.bottom - kSwatchInset};
    ControlLook::Fill(cr, swatch, GetShownColor());
    ControlLook::Frame(cr, swatch, kSwatchBorder);
    ControlLook::DropArrow(cr, {rc.right - kArrowWidth, rc.top, rc.right, rc.bottom},
                           enabled ? ControlLook::kText : ControlLook::kGrayText);
    if (GetFocus() == m_hWnd)
        ControlLook::FocusFrame(cr, {rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2});
}

void CColorButton::OpenPalette()
{
    CColorPalette::Entries entries;
    // A disabled entry leaves its text empty, which the palette reads as no such entry.
    if (automaticEnabled_) {
        entries.automaticText = automaticText_;
        entries.automaticColor = automaticColor_;
    }
    if (otherEnabled_)
        entries.otherText = otherText_;
    HWND self = m_hWnd;
    palette_.Open(self, GetWindowRect(), entries, [this, self](CColorPalette::Choice choice, COLORREF color) {
        if (IsWindow(self))
            OnChosen(choice, color);
    });
    Invalidate();
}

void CColorButton::OnChosen(CColorPalette::Choice choice, COLORREF color)
{
    // Needed even when nothing was chosen, as the open palette had kept the button in its hot
    // look.
    Invalidate();
    switch (choice) {
    case CColorPalette::Choice::None:
        return;
    case CColorPalette::Choice::Automatic:
        // The marker is stored, not the colour passed in, so a later change of the automatic
        // colour still reaches the swatch.
        color_ = kAutomatic;
        break;
    case CColorPalette::Choice::Color:
        color_ = color;
        break;
    case CColorPalette::Choice::Other: {
        CColorDialog chooser(GetShownColor(), this);
        // The button may be destroyed while the modal chooser runs, so the handle is copied first
        // and tested afterwards.
        HWND self = m_hWnd;
        if (chooser.DoModal() != IDOK || !IsWindow(self))
            return;
        color_ = chooser.GetColor();
        break;
    }
    }
    // The colour is already stored, so the parent can read it with GetColor while handling this.
    NotifyParent(m_hWnd, BN_CLICKED);
}

void CColorButton::OnDestroy()
{
    palette_.Close();
    DefaultHandling();
}

}
