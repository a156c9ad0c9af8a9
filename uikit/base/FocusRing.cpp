/*
 * Strokes a one-pixel accent rectangle just inside a control's box and draws nothing when the box
 * is too small for it.
 */
#include "uikit/base/FocusRing.h"

#include "platform/gfx/Pen.h"

namespace focusring {

namespace {

// The accent of the dialogs' default button.
constexpr gfx::Color kAccent = gfx::Color::FromRgb(33, 73, 255);

}

void Draw(gfx::Graphics& g, const os::RECT& box)
{
    const gfx::Pen pen(kAccent, 1);
    // The last 1 is there because the stroke also covers the pixel at left + width: a box 20 wide
    // gives 17, so the frame spans pixels 1 to 18.
    const float width = float(box.Width() - 2 * kInset - 1);
    const float height = float(box.Height() - 2 * kInset - 1);
    if (width <= 0 || height <= 0)
        return;
    g.DrawRectangle(pen, float(box.left + kInset), float(box.top + kInset), width, height);
}

}
