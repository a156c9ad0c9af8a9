/*
 * Shows a value as a slider and as text in an edit field, and keeps the two in step. Mouse input
 * goes through SetValueFromX and StoreAndTell, typed text through AcceptValueText; both tell the
 * parent of a new value, while SetValue leaves the parent out. Draw also works out trackLeft_ and
 * trackRight_, from which the mouse handlers turn positions into values, so hits follow the last
 * paint. Create must come before Draw, as it makes the brushes.
 */
#include "uikit/docking/CUISplit.h"

#include "platform/gfx/StringFormat.h"
#include "platform/os/WindowApi.h"
#include "uikit/base/ToolkitMessages.h"
#include "uikit/controls/CUIEdit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t kHaloAlpha = 100;
constexpr int kTrackEndGap = 10;
constexpr os::COLORREF kFocusedLine = os::RGB(57, 57, 57);
constexpr int kEditPaddingY = 5;

}

CUISplit::CUISplit() = default;

CUISplit::~CUISplit() = default;

bool CUISplit::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUISplit");
    trackBrush_ = CreateSolidBrush(trackColour_);
    filledBrush_ = CreateSolidBrush(filledColour_);
    thumbBrush_ = CreateSolidBrush(thumbColour_);
    haloBrush_ = std::make_unique<gfx::SolidBrush>(gfx::Color::FromColorRef(thumbColour_, kHaloAlpha));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    edit_ = std::make_unique<CUIEdit>();
    edit_->SetLineBorders(backColour_, kFocusedLine, CUIEdit::kBottomSide);
    edit_->SetPadding(0, kEditPaddingY, 0, kEditPaddingY);
    edit_->SetBackColor(backColour_);
    // With a width of 300 the field starts at x 255; OnSize later moves it with the right end but
    // keeps this size.
    edit_->Create(this,
                  {width - editWidth_, padding_.top + editOffsetY_, width - padding_.right,
                   height + editOffsetY_ - padding_.bottom},
                  kValueEditId, 0);
    ShowValueText();
    return created;
}

void CUISplit::Enable(bool enable, bool redraw)
{
    CUControls::Enable(enable, redraw);
    if (edit_)
        edit_->Enable(enable, redraw);
}

void CUISplit::SetValue(int percent)
{
    value_ = percent;
    ShowValueText();
    Redraw();
}

void CUISplit::ShowValueText()
{
    if (edit_)
        edit_->SetText(ValueText(), true);
}

os::LRESULT CUISplit::OnUserMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The value field confirmed a text (0 is a plain change while typing).
    if (message == ToolkitMsg::EditChanged && edit_ && lParam == reinterpret_cast<os::LPARAM>(edit_.get())) {
        if (wParam != 0 && !AcceptValueText(edit_->GetText()))
            ShowValueText();
        return 0;
    }
    return CUControls::OnUserMessage(message, wParam, lParam);
}

std::wstring CUISplit::ValueText() const
{
    return std::to_wstring(value_) + L"%";
}

bool CUISplit::AcceptValueText(const std::wstring& text)
{
    std::wstring digits;
    // Drops each % sign, so "80%" and "80" read alike.
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](wchar_t c) { return c != L'%'; });
    bool ok = false;
    const int value = ParseInt(digits, &ok);
    if (!ok || value < 0 || value > maximum_)
        return false;
    if (value != value_) {
        value_ = value;
        NotifyParent(ToolkitMsg::SliderValue, os::WPARAM(value_));
        Redraw();
    }
    // Runs for an unchanged value too, so a typed "80" gets its % sign back.
    ShowValueText();
    return true;
}

void CUISplit::Draw(gfx::Graphics* g)
{
    const bool enabled = IsEnabled();
    const int innerHeight = clientHeight_ - padding_.top - padding_.bottom;
    const int captionWidth = textSize_.cx;
    const int lineHeight = textSize_.cy;
    const gfx::SolidBrush* captionBrush = enabled ? textBrush_.get() : disabledTextBrush_.get();
    if (captionBrush) {
        const gfx::Font font(textFont_.face, textFont_.size, gfx::FontStyleRegular);
        g->DrawString(text_, font,
                      {float(padding_.left), float((innerHeight - lineHeight) / 2 + padding_.top), float(captionWidth),
                       float(lineHeight)},
                      gfx::StringFormat::GenericTypographic(), *captionBrush);
    }
    trackLeft_ = padding_.left + gap_ + captionWidth + thumbRadius_;
    // With a width of 300 the track ends at 300 - 45 - 6 - 10 = 239, so the thumb at its far end
    // reaches 245 and stays 10 pixels clear of the field.
    trackRight_ = clientWidth_ - editWidth_ - thumbRadius_ - kTrackEndGap;
    const int trackTop = (innerHeight - trackHeight_) / 2 + padding_.top;
    g->FillRectangle(enabled ? *trackBrush_ : *disabledBackBrush_, float(trackLeft_ + 1), float(trackTop),
                     float(trackRight_ - trackLeft_ - 1), float(trackHeight_));
    // Whole pixels, rounded down: on a 150 pixel track value 33 of 100 fills 49. A maximum of 0
    // draws an empty track instead of dividing by 0.
    const int filled = maximum_ > 0 ? (trackRight_ - trackLeft_) * value_ / maximum_ : 0;
    g->FillRectangle(enabled ? *filledBrush_ : *disabledTextBrush_, float(trackLeft_), float(trackTop),
                     float(filled), float(trackHeight_));
    const float cx = float(trackLeft_ + filled);
    const float cy = float(innerHeight / 2 + padding_.top);
    // Put back at the end, since g belongs to the caller.
    const gfx::SmoothingMode before = g->GetSmoothingMode();
    g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
    if (dragging_) {
        const float r = float(haloRadius_);
        g->FillEllipse(*haloBrush_, cx - r, cy - r, 2 * r, 2 * r);
    }
    const float r = float(thumbRadius_);
    g->FillEllipse(enabled ? *thumbBrush_ : *disabledTextBrush_, cx - r, cy - r, 2 * r, 2 * r);
    g->SetSmoothingMode(before);
}

void CUISplit::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    clientWidth_ = width;
    clientHeight_ = height;
    // A size can come before Create has made the field.
    if (edit_ && edit_->m_hWnd)
        edit_->SetWindowPos(nullptr, width - editWidth_, padding_.top + editOffsetY_, 0, 0,
                            os::SWP_NOSIZE | os::SWP_NOZORDER | os::SWP_NOACTIVATE);
    Redraw();
}

void CUISplit::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    SetFocus();
    // Just x is tested, so a press above or below the thin track counts too.
    if (point.x >= trackLeft_ && point.x <= trackRight_) {
        dragging_ = 1;
        // Capture keeps moves and the release coming when the pointer leaves the slider.
        SetCapture();
        SetValueFromX(point.x);
    }
    Redraw();
    DefaultHandling();
}

void CUISplit::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    CUControls::OnMouseMove(flags, point);
    if (!dragging_)
        return;
    SetValueFromX(point.x);
    Redraw();
}

void CUISplit::OnLButtonUp(os::MouseFlags, os::POINT)
{
    if (!dragging_)
        return;
    dragging_ = 0;
    os::ReleaseCapture();
    Redraw();
}

void CUISplit::SetValueFromX(int x)
{
    // A track not wider than 0 has no values along it.
    const int span = trackRight_ - trackLeft_;
    if (span <= 0)
        return;
    // Rounds to the nearest value, the reverse of Draw: 49 pixels along a 150 pixel track with
    // maximum 100 give 32.67 and so 33. The clamp holds a drag past either end at 0 or maximum_.
    const double v = std::floor(double(x - trackLeft_) / double(span) * double(maximum_) + 0.5);
    StoreAndTell(int(std::clamp(v, 0.0, double(maximum_))));
    Redraw();
}

// Tells the parent at each call, even for the same value, unlike AcceptValueText. The field is
// written last from value_, so it shows a value the parent may have set meanwhile.
void CUISplit::StoreAndTell(int value)
{
    value_ = value;
    NotifyParent(ToolkitMsg::SliderValue, os::WPARAM(value_));
    ShowValueText();
}
