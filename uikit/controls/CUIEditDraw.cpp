/*
 * Paints the edit box in layers whose order matters, since later layers hide what earlier ones
 * spill. Text goes down first, shifted left by the scroll offset and free to run under the caption
 * and the button; background strips then cover that overrun, and caption, button mark and border
 * follow on top. The text positions come from the cell x values, selection range and scroll offset
 * that the editing code maintains, so those must agree before a repaint.
 */
#include "uikit/controls/CUIEdit.h"

namespace {

constexpr int kArrowInset = 5;
constexpr int kArrowHeight = 6;
constexpr int kDotSize = 2;

gfx::RectF RectF(float x, float y, float w, float h)
{
    return {x, y, w, h};
}

}

void CUIEdit::Draw(gfx::Graphics* g)
{
    const int start = TextStart();
    const int top = TextTop();
    const int area = TextAreaWidth();
    const int reserve = RightReserve();
    const float line = float(lineHeight_);
    gfx::StringFormat format;
    format.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
    const gfx::Font font(cellFont_.face, cellFont_.size, cellFont_.style);
    const bool enabled = IsEnabled();
    // The disabled brush replaces both the normal and the selected colour. The result can be null,
    // and the text is then skipped.
    auto textBrush = [&](const gfx::SolidBrush* brush) { return enabled ? brush : disabledTextBrush_.get(); };

    // 1. Text, then the strips under the caption and the button masked.
    if (valueText_) {
        if (const gfx::SolidBrush* brush = textBrush(cellTextBrush_.get()))
            g->DrawString(*valueText_, font, RectF(float(start - scroll_), float(top), float(area), line), format, *brush);
    } else {
        // Selection bounds are measured from the text start, so they shift with the scroll: start
        // 40, scroll 20 and selection 30 to 60 fill from x 50, 30 pixels wide. The fill precedes
        // the characters so that they stay visible on it.
        if (HasSelection() && selectionBrush_)
            g->FillRectangle(*selectionBrush_, float(start - scroll_ + selStart_), float(top), float(selEnd_ - selStart_), line);
        for (const CUIEditCell& cell : cells_) {
            const int x = start - scroll_ + cell.x;
            if (x + cell.width < 0)
                continue;
            // Cells lie in ascending x, so nothing after the first one beyond the right edge can
            // be visible.
            if (x > width_)
                break;
            // A cell takes the selected colour when it lies wholly inside the range: with
            // selection 7 to 14, a 7-pixel cell at x 7 matches and its neighbours at 0 and 14 do
            // not.
            const bool selected = HasSelection() && cell.x >= selStart_ && cell.x + cell.width <= selEnd_;
            const gfx::SolidBrush* brush = textBrush(selected ? selectedTextBrush_.get() : cellTextBrush_.get());
            if (brush)
                g->DrawString(cell.display, font, RectF(float(x), float(top), float(cell.width) + 1, line), format, *brush);
        }
    }
    // Scrolled text can reach into both strips, so they must be filled after the text and before
    // the caption and button are drawn there.
    if (backBrush_) {
        g->FillRectangle(*backBrush_, 0, 0, float(start), float(height_));
        g->FillRectangle(*backBrush_, float(width_ - reserve), 0, float(reserve), float(height_));
    }

    // 2. Caption.
    if (!label_.empty()) {
        const gfx::Font labelFont(labelFont_.face, labelFont_.size, labelFont_.style);
        gfx::StringFormat labelFormat;
        labelFormat.SetFormatFlags(gfx::StringFormatFlagsNoWrap);
        if (!captionAlignLeft_)
            labelFormat.SetAlignment(gfx::StringAlignment::Far);
        // A set caption width gives right-aligned captions a common edge; otherwise the box is as
        // wide as the measured label.
        const int boxWidth = captionWidth_ > 0 ? captionWidth_ : labelSize_.cx;
        if (const gfx::SolidBrush* brush = enabled ? labelBrush_.get() : disabledTextBrush_.get())
            g->DrawString(label_, labelFont,
                          RectF(float(padding_.left), float(padding_.top), float(boxWidth), float(labelSize_.cy)),
                          labelFormat, *brush);
    }

    // 3. Button: the drop arrow or the three dots.
    if (HasButton() && buttonBrush_) {
        // An open list keeps the arrow highlighted even when the mouse is elsewhere.
        const bool highlighted = hoverButton_ || (drop_ && (type_ == kCombo || type_ == kPickList));
        if (highlighted && enabled) {
            const os::RECT button = ButtonRect();
            g->FillRectangle(*buttonHoverBrush_, float(button.left - kArrowInset), float(button.top),
                             float(button.Width()), float(button.Height()));
        }
        const gfx::SolidBrush* mark =
            !enabled ? disabledTextBrush_.get() : highlighted ? buttonHighlightBrush_.get() : buttonBrush_.get();
        const int bottom = height_ - top - padding_.bottom;
        if (type_ == kCombo || type_ == kPickList) {
            const float x = float(width_ - reserve - kArrowInset + padding_.right);
            // Worked out once and kept while it is not negative. With height 24, top 4 and bottom
            // padding 4, the inner height is 16, so the arrow starts at (16 - 6) / 2 + 4 = 9.
            if (buttonY_ < 0)
                buttonY_ = (bottom - kArrowHeight) / 2 + top;
            const float y = float(buttonY_);
            const gfx::PointF arrow[] = {{x + 4, y}, {x + 10, y}, {x + 7, y + kArrowHeight}};
            g->SetSmoothingMode(gfx::SmoothingMode::AntiAlias);
            g->FillPolygon(*mark, arrow, 3);
            g->SetSmoothingMode(gfx::SmoothingMode::None);
        } else {
            const float x = float(width_ - reserve + padding_.right);
            if (buttonY_ < 0)
                buttonY_ = bottom / 2 + top;
            for (int dx : {-2, 1, 4})
                g->FillRectangle(*mark, x + float(dx), float(buttonY_), kDotSize, kDotSize);
        }
    }

    // 4. Border.
    const std::optional<CUIEditBorder>& border = focused_ && focusBorder_ ? focusBorder_ : border_;
    if (!border)
        return;
    // Without the label inside the border, the frame starts one padding before the text, which
    // leaves the caption outside.
    const int x0 = borderAroundLabel_ ? 0 : start - padding_.left;
    const int y0 = borderAroundLabel_ ? 0 : top - padding_.top;
    auto pen = [&](const CUIEditBorderLine& side) {
        if (!enabled && disabledLinePen_)
            return gfx::Pen(*disabledLinePen_);
        gfx::Pen made(gfx::Color::FromColorRef(side.colour), float(side.width));
        made.SetDashStyle(side.dash);
        return made;
    };
    if (border->wholeRectangle && border->left) {
        const int w = border->left->width;
        // The pen width is taken off because the far edges are drawn at origin plus size: in a
        // 100-pixel box a one-pixel line lands on column 99, not outside at 100.
        g->DrawRectangle(pen(*border->left), float(x0), float(y0), float(width_ - w - x0), float(height_ - w - y0));
        return;
    }
    if (border->bottom) {
        const float y = float(height_ - border->bottom->width);
        g->DrawLine(pen(*border->bottom), float(x0), y, float(width_), y);
    }
    if (border->top)
        g->DrawLine(pen(*border->top), float(x0), float(y0), float(width_), float(y0));
    if (border->right)
        g->DrawLine(pen(*border->right), float(width_ - 1), float(y0), float(width_ - 1), float(height_));
    if (border->left)
        g->DrawLine(pen(*border->left), float(x0), float(y0), float(x0), float(height_));
}
