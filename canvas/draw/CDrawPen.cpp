/*
 * Folds widths below 1 into the colour's alpha and rounds widths to whole numbers.
 */
#include "canvas/draw/CDrawPen.h"

#include <cmath>

void CDrawPen::Set(const CDrawColor& c, float w, int dashCode)
{
    color = c;
    if (w < 1.0f)
        color.alpha = int(float(color.alpha) * w);
    else
        width = w;
    dash = dashCode;
}

int CDrawPen::GetRoundedWidth() const
{
    // 2.5 gives 3, -2.5 gives -3.
    return width > 0 ? int(std::floor(width + 0.5f)) : int(std::ceil(width - 0.5f));
}
