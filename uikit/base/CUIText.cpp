/*
 * Draws a text and an optional line along the bottom edge, and reports clicks to the parent.
 * Create and SetText lead to CreateResources, which builds the font, line height and pen that Draw
 * uses. The other setters only store values, so a new line colour shows only after the resources
 * are built again.
 */
#include "uikit/base/CUIText.h"

#include "uikit/base/CUIToolkit.h"
#include "uikit/base/ToolkitMessages.h"

CUIText::CUIText()
{
    SetPadding(0, 0, 0, 0);
}

CUIText::~CUIText() = default;

bool CUIText::Create(os::CWnd* parent, const os::RECT& rect, os::UINT id)
{
    bool created = CUControls::Create(parent, rect, id, L"CUIText");
    // Needs the window, because the line height is measured with m_hWnd.
    CreateResources();
    return created;
}

void CUIText::SetText(const std::wstring& text, int size, bool redraw)
{
    text_ = text;
    textFont_.size = float(size);
    // Before Create the text and size are only stored; Create then builds the font from them.
    if (m_hWnd)
        CreateResources();
    if (redraw)
        Invalidate(false);
}

void CUIText::CreateResources()
{
    if (textFont_.face.empty())
        textFont_.face = DefaultFace();
    font_ = std::make_unique<gfx::Font>(textFont_.face, textFont_.size, textFont_.style);
    os::SIZE measured;
    if (UIToolkit().MeasureText(m_hWnd, L"我", textFont_.face, int(textFont_.size), &measured, true, false))
        valueLineHeight_ = measured.cy;
    linePen_ = CreatePen(lineColour_, 1);
}

void CUIText::UpdateCursor(int, int)
{
    // The label's own SetCursorKind only stores a kind and hides the base one, so the base call is
    // qualified.
    CUIBaseWnd::SetCursorKind(labelCursor_, false);
}

void CUIText::OnMouseLeave()
{
    CUIBaseWnd::SetCursorKind(kCursorArrow, false);
}

void CUIText::Draw(gfx::Graphics* g)
{
    const int cx = clientSize_.cx;
    const int cy = clientSize_.cy;
    const int boxHeight = cy - padding_.top - padding_.bottom;
    // A height of 40 without padding and a line height of 16 give an offset of 12. The box moves
    // down but keeps its height, so kAlignMiddle would centre within the moved box.
    const int offset = verticalCentring_ ? (boxHeight - valueLineHeight_) / 2 : 0;
    if (!text_.empty() && font_) {
        gfx::StringFormat format = gfx::StringFormat::GenericTypographic();
        if (!wrap_)
            format.SetFormatFlags(format.GetFormatFlags() | gfx::StringFormatFlagsNoWrap);
        // Line alignment is the vertical one: kAlignMiddle centres between top and bottom but
        // leaves the text at the left.
        if (alignment_ == kAlignMiddle) {
            format.SetLineAlignment(gfx::StringAlignment::Center);
        } else if (alignment_ == kAlignRight) {
            format.SetLineAlignment(gfx::StringAlignment::Near);
            format.SetAlignment(gfx::StringAlignment::Far);
        }
        const gfx::SolidBrush* brush = IsEnabled() ? textBrush_.get() : disabledTextBrush_.get();
        const gfx::RectF box{float(padding_.left), float(padding_.top + offset),
                             float(cx - padding_.right - padding_.left), float(boxHeight)};
        if (brush)
            g->DrawString(text_, *font_, box, format, *brush);
    }
    // A disabled label gets the disabled line only if it has a line pen of its own.
    const gfx::Pen* pen = IsEnabled() ? linePen_.get() : (linePen_ ? disabledLinePen_.get() : nullptr);
    if (pen)
        g->DrawLine(*pen, 0, float(cy - 1), float(cx), float(cy - 1));
}

void CUIText::OnLButtonUp(os::MouseFlags, os::POINT)
{
    NotifyParent(ToolkitMsg::LabelClicked, 0);
    DefaultHandling();
}
