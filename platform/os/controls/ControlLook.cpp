/*
 * Draws the shared look of the controls with cairo, from plain fills and frames up to clipped,
 * aligned text. The drawing helpers save the cairo state, set colour and line width, then restore
 * it, so a caller's own settings survive. Text and TextWidth both lay out through gfx::TextLayout
 * with the fonts cached here.
 */
#include "platform/os/controls/ControlLook.h"

#include "platform/gfx/TextLayout.h"

#include <cmath>

namespace os {
namespace {

constexpr float kDialogFontPixels = 12.0f;

// Scales each 0 to 255 channel to cairo's 0 to 1 range; 240 becomes about 0.94.
void SetColor(cairo_t* cr, COLORREF color)
{
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

}

const gfx::Font& ControlLook::DialogFont()
{
    // Each thread builds its own font on first use and keeps it until the thread ends, so the
    // returned reference must not outlive that thread.
    thread_local gfx::Font font(L"MS Shell Dlg", kDialogFontPixels);
    return font;
}

const gfx::Font& ControlLook::DialogBoldFont()
{
    thread_local gfx::Font font(L"MS Shell Dlg", kDialogFontPixels, gfx::FontStyleBold);
    return font;
}

void ControlLook::Fill(cairo_t* cr, const RECT& rect, COLORREF color)
{
    cairo_save(cr);
    SetColor(cr, color);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr);
    cairo_restore(cr);
}

void ControlLook::Frame(cairo_t* cr, const RECT& rect, COLORREF color)
{
    // An empty rectangle would give the path below a negative size.
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
    cairo_save(cr);
    SetColor(cr, color);
    cairo_set_line_width(cr, 1.0);
    // The half-pixel shift puts the one-pixel stroke on whole pixels: for 0 to 10 the path runs
    // from 0.5 to 9.5 and covers pixels 0 to 9. On whole coordinates the line would smear over two
    // pixels.
    cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ControlLook::HorizontalLine(cairo_t* cr, int left, int right, int y, COLORREF color)
{
    Fill(cr, {left, y, right, y + 1}, color);
}

void ControlLook::FocusFrame(cairo_t* cr, const RECT& rect)
{
    cairo_save(cr);
    SetColor(cr, kText);
    cairo_set_line_width(cr, 1.0);
    // One pixel on, one off.
    const double dash[] = {1.0, 1.0};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_rectangle(cr, rect.left + 0.5, rect.top + 0.5, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ControlLook::CheckMark(cairo_t* cr, const RECT& box, COLORREF color)
{
    double w = box.right - box.left;
    double h = box.bottom - box.top;
    cairo_save(cr);
    SetColor(cr, color);
    cairo_set_line_width(cr, 2.0);
    // The points are fractions of the box, so the tick scales with it: in a 10 by 10 box it runs
    // (2, 5), (4.2, 7.2), (8, 2.8).
    cairo_move_to(cr, box.left + w * 0.2, box.top + h * 0.5);
    cairo_line_to(cr, box.left + w * 0.42, box.top + h * 0.72);
    cairo_line_to(cr, box.left + w * 0.8, box.top + h * 0.28);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ControlLook::Cross(cairo_t* cr, const RECT& rect, int inset, COLORREF color)
{
    cairo_save(cr);
    SetColor(cr, color);
    cairo_set_line_width(cr, 1.0);
    cairo_move_to(cr, rect.left + inset, rect.top + inset);
    cairo_line_to(cr, rect.right - inset, rect.bottom - inset);
    cairo_move_to(cr, rect.right - inset, rect.top + inset);
    cairo_line_to(cr, rect.left + inset, rect.bottom - inset);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void ControlLook::DropArrow(cairo_t* cr, const RECT& rect, COLORREF color)
{
    double cx = (rect.left + rect.right) / 2.0;
    double cy = (rect.top + rect.bottom) / 2.0;
    cairo_save(cr);
    SetColor(cr, color);
    // The triangle is 8 wide and 4 high whatever the rectangle's size; in a 20 by 20 box at the
    // origin its corners are (6, 8), (14, 8) and (10, 12).
    cairo_move_to(cr, cx - 4, cy - 2);
    cairo_line_to(cr, cx + 4, cy - 2);
    cairo_line_to(cr, cx, cy + 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void ControlLook::Text(cairo_t* cr, std::wstring_view text, const RECT& rect, COLORREF color, unsigned flags)
{
    if (text.empty())
        return;
    int width = rect.right - rect.left;
    const gfx::Font& font = (flags & kBold) ? DialogBoldFont() : DialogFont();
    gfx::TextLayout layout(text, font, (flags & kWordBreak) ? float(width) : 0.0f);
    double top = rect.top;
    // Rounding down keeps the offset whole: a 15 high layout in a 20 high box starts 2 below the
    // top. A layout taller than the box gets a negative offset and is cut at both ends by the
    // clip.
    if (flags & kVCenter)
        top += std::floor((rect.bottom - rect.top - layout.Height()) / 2.0);
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, width, rect.bottom - rect.top);
    cairo_clip(cr);
    SetColor(cr, color);
    for (int i = 0; i < layout.LineCount(); ++i) {
        double x = rect.left;
        // Each line is aligned by its own width; kCenter wins when kRight is set too.
        if (flags & kCenter)
            x += std::floor((width - layout.LineWidth(i)) / 2.0);
        else if (flags & kRight)
            x = rect.right - layout.LineWidth(i);
        layout.DrawLine(cr, i, x, top + i * layout.LineHeight());
    }
    cairo_restore(cr);
}

int ControlLook::TextWidth(std::wstring_view text)
{
    if (text.empty())
        return 0;
    gfx::TextLayout layout(text, DialogFont(), 0.0f);
    // Rounded up, so a width of 40.2 gives 41 and the last glyph is not cut; the regular font is
    // measured, not the bold one.
    return int(std::ceil(layout.WidestLine()));
}

}
