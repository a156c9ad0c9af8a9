/*
 * Shows a caption beside a colour swatch and runs the popup that edits the colour. Mouse, key and
 * focus handlers pass their events to behaviour_ and hand the outcome to Apply, which repaints or
 * opens the picker. The picker answers with PopupDone, on which the new colour is stored, the
 * picker destroyed and the parent notified, in that order. SetColor keeps colour_ and swatchBrush_
 * in step: a missing brush means there is no colour to fill with.
 */
#include "uikit/controls/CUIColorButtom.h"

#include "platform/os/CodePage.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/CUIResourceManager.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/FocusRing.h"
#include "uikit/base/ToolkitMessages.h"

#include <stdexcept>

namespace {

// How far the focus mark stands off the swatch.
constexpr int kFocusMargin = 2;

}

CUIColorButtom::CUIColorButtom()
{
    colour_ = CColorRGBA::FromRGBA(255, 255, 255, 255);
    textFont_.colour = frameColour_;
}

CUIColorButtom::~CUIColorButtom() = default;

bool CUIColorButtom::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUIColorButtom");
    framePen_ = CreatePen(frameColour_, 1);
    SetColor(colour_);
    checker_ = UIToolkit().GetResourceManager().GetPng(kCheckerId);
    // A missing checkerboard raises an exception instead of a false result, and by then the window
    // has already been requested.
    if (!checker_)
        throw std::runtime_error(os::ToUtf8(L"无法加载颜色IDB_ColorSelectorOpacity图片！"));
    return created;
}

void CUIColorButtom::SetColor(const CColorRGBA& colour)
{
    colour_ = colour;
    // An unset colour is stored with alpha 255 and no brush, which is why Draw tests IsSet as well
    // as alpha before showing the checkerboard.
    if (!colour_.IsSet()) {
        colour_.alpha = 255;
        swatchBrush_.reset();
    } else {
        swatchBrush_ = std::make_unique<gfx::SolidBrush>(gfx::Color(colour_.alpha, colour_.red, colour_.green, colour_.blue));
    }
    // The colour may be set before Create, when there is no window to repaint yet.
    if (m_hWnd)
        Invalidate(false);
}

int CUIColorButtom::CaptionBoxWidth() const
{
    return captionWidth_ > 0 ? captionWidth_ : textSize_.cx;
}

os::RECT CUIColorButtom::SwatchRect() const
{
    // With a left padding of 4, a caption box of 40 and a gap of 6 the swatch spans x 50 to 70; in
    // a client height of 30 it spans y 5 to 25.
    const int x = padding_.left + CaptionBoxWidth() + gap_;
    const int y = (clientSize_.cy - kSwatchSize) / 2;
    return {x, y, x + kSwatchSize, y + kSwatchSize};
}

void CUIColorButtom::Draw(gfx::Graphics* g)
{
    const bool enabled = IsEnabled();
    if (!text_.empty()) {
        gfx::StringFormat format;
        format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
        format.SetLineAlignment(gfx::StringAlignment::Center);
        if (!captionAlignLeft_)
            format.SetAlignment(gfx::StringAlignment::Far);
        const gfx::SolidBrush* brush = enabled ? textBrush_.get() : disabledTextBrush_.get();
        if (brush)
            g->DrawString(text_, gfx::Font(textFont_.face, textFont_.size, textFont_.style),
                          {float(padding_.left), float(padding_.top), float(CaptionBoxWidth()),
                           float(clientSize_.cy - padding_.top - padding_.bottom)},
                          format, *brush);
    }
    const os::RECT swatch = SwatchRect();
    if ((colour_.alpha != 255 || !colour_.IsSet()) && enabled && checker_)
        g->DrawImage(*checker_, gfx::RectF{float(swatch.left), float(swatch.top), kSwatchSize, kSwatchSize},
                     gfx::RectF{0, 0, kSwatchSize, kSwatchSize});
    if (const gfx::Pen* pen = enabled ? framePen_.get() : disabledLinePen_.get())
        g->DrawRectangle(*pen, float(swatch.left), float(swatch.top), kSwatchSize, kSwatchSize);
    if (swatchBrush_) {
        const gfx::SolidBrush& fill = enabled ? *swatchBrush_ : *disabledBackBrush_;
        // The frame's lines run along the swatch's left and right edges, so the fill starts one
        // pixel in and is one smaller: for a swatch from 50 to 70 it covers 51 to 69.
        g->FillRectangle(fill, float(swatch.left + 1), float(swatch.top + 1), kSwatchSize - 1, kSwatchSize - 1);
    }
    if (behaviour_.ShowsFocus())
        focusring::Draw(*g, {swatch.left - kFocusMargin, swatch.top - kFocusMargin, swatch.right + kFocusMargin + 1,
                             swatch.bottom + kFocusMargin + 1});
}

void CUIColorButtom::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    Apply(behaviour_.OnLButtonDown(m_hWnd, point, GetClientRect()));
    SetFocus();
}

void CUIColorButtom::ClosePicker()
{
    // Emptying picker_ first means that a nested call made while the picker is being destroyed
    // finds nothing left to close.
    std::unique_ptr<CUIColorSelector> picker = std::move(picker_);
    picker.reset();
}

void CUIColorButtom::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    Apply(behaviour_.OnLButtonUp(m_hWnd, point, GetClientRect()));
}

void CUIColorButtom::OnCaptureChanged(os::HWND gaining)
{
    Apply(behaviour_.OnCaptureChanged(m_hWnd, gaining));
}

void CUIColorButtom::OnKeyDown(int vk, os::KeyFlags)
{
    Apply(behaviour_.OnKeyDown(vk));
}

void CUIColorButtom::OnKeyUp(int vk, os::KeyFlags)
{
    Apply(behaviour_.OnKeyUp(vk));
}

void CUIColorButtom::OnSetFocus(os::HWND)
{
    Apply(behaviour_.OnSetFocus());
}

void CUIColorButtom::OnKillFocus(os::HWND)
{
    Apply(behaviour_.OnKillFocus());
}

os::LRESULT CUIColorButtom::OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message == os::WM_GETDLGCODE)
        return os::CButtonBehavior::DialogCode(wParam);
    return CUControls::OnOtherMessage(message, wParam, lParam);
}

void CUIColorButtom::Apply(os::CButtonBehavior::Outcome outcome)
{
    if (outcome.changed)
        Invalidate(false);
    if (outcome.clicked)
        ShowPicker();
}

void CUIColorButtom::ShowPicker()
{
    ClosePicker();
    picker_ = std::make_unique<CUIColorSelector>();
    // Must come before Show, which records the current colour as the one the picker was opened
    // with.
    picker_->SetColor(colour_, true);
    const os::RECT swatch = SwatchRect();
    picker_->Show(this, swatch.left, swatch.bottom);
}

os::LRESULT CUIColorButtom::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    if (message != ToolkitMsg::PopupDone)
        return CUControls::OnUserMessage(message, wParam, lParam);
    // lParam points at the picker's own colour, so it has to be copied before ClosePicker destroys
    // the picker.
    if (wParam == 1 && lParam)
        SetColor(*reinterpret_cast<const CColorRGBA*>(lParam));
    ClosePicker();
    // Only a commit is passed on, and GetColor already returns the new colour when the parent
    // hears of it.
    if (wParam == 1)
        NotifyParent(ToolkitMsg::ColorChosen, 0);
    return 1;
}
