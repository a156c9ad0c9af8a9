/*
 * A button with an icon and a text that can also act as a toggle. Mouse, keyboard, focus and
 * capture events go to behaviour_, and each outcome passes through Apply, which repaints and
 * raises the click. Draw asks CurrentLook for the colours and icon that match the state. Colours
 * and border width must be set before Create, since the brushes and pens are made there; icon
 * indexes are read at each paint.
 */
#include "uikit/controls/CUIImageTextButton.h"

#include "uikit/base/CUITheme.h"
#include "uikit/base/CUIToolkit.h"
#include "uikit/base/FocusRing.h"
#include "uikit/base/ToolkitMessages.h"

CUIImageTextButton::CUIImageTextButton()
{
    // Theme colours are the defaults; the setters replace them until Create makes the brushes.
    const CUITheme& theme = UIToolkit().GetTheme();
    hoverBack_ = theme.buttonHoverBack;
    hoverText_ = theme.buttonHoverText;
    hoverBorder_ = theme.buttonHoverBorder;
    checkedBack_ = theme.buttonCheckedBack;
    checkedText_ = theme.buttonCheckedText;
    checkedBorder_ = theme.buttonCheckedBorder;
}

CUIImageTextButton::~CUIImageTextButton() = default;

void CUIImageTextButton::SetIconLayout(int gap, bool iconFirst)
{
    // Only stores the values. The start position is worked out from the gap when the layout is
    // dirty, so set this before the first paint or call SetText afterwards.
    gap_ = gap;
    iconFirst_ = iconFirst;
}

void CUIImageTextButton::SetBorder(int width, os::COLORREF normal, os::COLORREF hover)
{
    borderWidth_ = width;
    normalBorder_ = normal;
    hoverBorder_ = hover;
}

void CUIImageTextButton::SetHoverColors(os::COLORREF back, os::COLORREF text, os::COLORREF border)
{
    hoverBack_ = back;
    hoverText_ = text;
    hoverBorder_ = border;
}

void CUIImageTextButton::SetCheckedColors(os::COLORREF back, os::COLORREF text, os::COLORREF border)
{
    checkedBack_ = back;
    checkedText_ = text;
    checkedBorder_ = border;
}

void CUIImageTextButton::SetIconIndexes(int normal, int hover, int disabled)
{
    // A negative index means no icon for that state. No repaint is requested here.
    normalIcon_ = normal;
    hoverIcon_ = hover;
    disabledIcon_ = disabled;
}

void CUIImageTextButton::SetCheckedIconIndexes(int checked, int checkedHover, int checkedDisabled)
{
    checkedIcon_ = checked;
    checkedHoverIcon_ = checkedHover;
    checkedDisabledIcon_ = checkedDisabled;
}

bool CUIImageTextButton::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    const bool created = CUControls::Create(parent, rect, id, L"CUIImageTextButton");
    hoverBackBrush_ = CreateSolidBrush(hoverBack_);
    hoverTextBrush_ = CreateSolidBrush(hoverText_);
    normalBorderPen_ = CreatePen(normalBorder_, float(borderWidth_));
    hoverBorderPen_ = CreatePen(hoverBorder_, float(borderWidth_));
    checkedBackBrush_ = CreateSolidBrush(checkedBack_);
    checkedTextBrush_ = CreateSolidBrush(checkedText_);
    // The checked border is one pixel wide whatever SetBorder was given.
    checkedBorderPen_ = CreatePen(checkedBorder_, 1);
    return created;
}

void CUIImageTextButton::SetText(const std::wstring& text)
{
    text_ = text;
    // Measuring needs the window, so before Create only the string is stored.
    if (!m_hWnd)
        return;
    UIToolkit().MeasureText(m_hWnd, text_, textFont_.face, int(textFont_.size), &textSize_, true, textFont_.style == 1);
    SetLayoutDirty();
    Invalidate(false);
}

void CUIImageTextButton::SetChecked(bool checked)
{
    // Setting the state from code repaints on a change but does not notify the parent; only Click
    // does.
    if (checked == checked_)
        return;
    checked_ = checked;
    Invalidate(false);
}

// The first matching state wins: disabled, then checked or pressed, then hovered, then normal. A
// plain button thus shows the checked look while held down. The pointers are borrowed from the
// members, and the normal look has no background brush, so nothing is filled.
CUIImageTextButton::Look CUIImageTextButton::CurrentLook() const
{
    if (!IsEnabled())
        return {disabledBackBrush_.get(), disabledTextBrush_.get(), disabledLinePen_.get(),
                checked_ ? checkedDisabledIcon_ : disabledIcon_};
    if (checked_ || behaviour_.IsPressed())
        return {checkedBackBrush_.get(), checkedTextBrush_.get(), checkedBorderPen_.get(), checkedIcon_};
    if (behaviour_.IsHovered())
        return {hoverBackBrush_.get(), hoverTextBrush_.get(), hoverBorderPen_.get(), hoverIcon_};
    return {nullptr, textBrush_.get(), normalBorderPen_.get(), normalIcon_};
}

void CUIImageTextButton::DrawIcon(gfx::Graphics* g, int column, int x, int y) const
{
    // Covers a missing sheet, a state without an icon and an unset icon size.
    if (!iconSheet_ || column < 0 || iconSize_.cx <= 0)
        return;
    const float w = float(iconSize_.cx);
    const float h = float(iconSize_.cy);
    // Icons lie side by side in the sheet: with a width of 16, column 2 is read from x = 32.
    g->DrawImage(*iconSheet_, gfx::RectF{float(x), float(y), w, h}, gfx::RectF{float(column) * w, float(iconRow_), w, h});
}

void CUIImageTextButton::Draw(gfx::Graphics* g)
{
    const int cx = clientSize_.cx;
    const int cy = clientSize_.cy;
    if (IsLayoutDirty()) {
        // Centres icon, gap and text as one block. With a width of 100, an icon of 16, a gap of 4
        // and a text of 40, the block starts at 20. Icon first puts the text at 40; text first
        // puts the icon at 64.
        start_.x = (cx - iconSize_.cx - gap_ - textSize_.cx) / 2;
        iconY_ = (cy - iconSize_.cy) / 2;
        textY_ = (cy - textSize_.cy) / 2;
    }
    const Look look = CurrentLook();
    if (look.back)
        g->FillRectangle(*look.back, 0, 0, float(cx), float(cy));
    int x = start_.x;
    if (iconFirst_) {
        DrawIcon(g, look.icon, x, iconY_);
        // The icon's space is kept even if the current state has no icon, so the text does not
        // jump between states.
        x += iconSize_.cx + gap_;
    }
    if (look.text) {
        const gfx::Font font(textFont_.face, textFont_.size, textFont_.style);
        g->DrawString(text_, font, {float(x), float(textY_), float(textSize_.cx), float(textSize_.cy)},
                      gfx::StringFormat::GenericTypographic(), *look.text);
    }
    if (!iconFirst_)
        DrawIcon(g, look.icon, x + textSize_.cx + gap_, iconY_);
    // Comes after the fill, which would otherwise cover it. The size is one less so that the right
    // and bottom lines fall inside the client area.
    if (look.border)
        g->DrawRectangle(*look.border, 0, 0, float(cx - 1), float(cy - 1));
    if (behaviour_.ShowsFocus())
        focusring::Draw(*g, Hit());
}

// The one place where an outcome takes effect, so mouse and keyboard clicks behave alike.
void CUIImageTextButton::Apply(os::CButtonBehavior::Outcome outcome)
{
    if (outcome.changed)
        Invalidate(false);
    if (outcome.clicked)
        Click();
}

void CUIImageTextButton::Click()
{
    // The toggle comes before the notification, so the parent already finds the new checked state.
    if (toggle_)
        SetChecked(!checked_);
    NotifyParent(ToolkitMsg::ButtonClicked, 0);
}

void CUIImageTextButton::OnSize(int width, int height)
{
    CUControls::OnSize(width, height);
    // The centred positions depend on the client size and are worked out again at the next Draw.
    SetLayoutDirty();
}

void CUIImageTextButton::OnLButtonDown(os::MouseFlags, os::POINT point)
{
    Apply(behaviour_.OnLButtonDown(m_hWnd, point, Hit()));
    SetFocus();
}

void CUIImageTextButton::OnMouseMove(os::MouseFlags flags, os::POINT point)
{
    Apply(behaviour_.OnMouseMove(m_hWnd, point, Hit()));
    CUControls::OnMouseMove(flags, point);
}

void CUIImageTextButton::OnMouseLeave()
{
    Apply(behaviour_.OnMouseLeave());
}

void CUIImageTextButton::OnCaptureChanged(os::HWND gaining)
{
    // The capture can be lost in the middle of a press without a button-up arriving, so the
    // behaviour has to hear of it here.
    Apply(behaviour_.OnCaptureChanged(m_hWnd, gaining));
}

void CUIImageTextButton::OnLButtonUp(os::MouseFlags, os::POINT point)
{
    Apply(behaviour_.OnLButtonUp(m_hWnd, point, Hit()));
}

void CUIImageTextButton::OnKeyDown(int vk, os::KeyFlags)
{
    // Whether a key clicks on the way down or up is decided by behaviour_; both handlers pass the
    // outcome on.
    Apply(behaviour_.OnKeyDown(vk));
}

void CUIImageTextButton::OnKeyUp(int vk, os::KeyFlags)
{
    Apply(behaviour_.OnKeyUp(vk));
}

void CUIImageTextButton::OnSetFocus(os::HWND)
{
    Apply(behaviour_.OnSetFocus());
}

void CUIImageTextButton::OnKillFocus(os::HWND)
{
    Apply(behaviour_.OnKillFocus());
}

os::LRESULT CUIImageTextButton::OnOtherMessage(os::UINT message, os::WPARAM wParam, os::LPARAM lParam)
{
    // The dialog manager asks here which keys the control wants for itself; wParam carries the
    // key. Other messages go to the base class.
    if (message == os::WM_GETDLGCODE)
        return os::CButtonBehavior::DialogCode(wParam);
    return CUControls::OnOtherMessage(message, wParam, lParam);
}
