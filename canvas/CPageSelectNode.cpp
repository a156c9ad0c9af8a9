/*
 * Measures and draws the dragged band: SizeToPoint stores a signed size measured from the press
 * point, GetNormalizedRect turns it into an upright rectangle, and Paint scales that rectangle by
 * the zoom.
 */
#include "canvas/CPageSelectNode.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CDrawBrush.h"
#include "canvas/draw/CDrawPen.h"

namespace {

constexpr int kRed = 18;
constexpr int kGreen = 150;
constexpr int kBlue = 219;
constexpr int kFillAlpha = 80;

}

CPageSelectNode::CPageSelectNode(const CConfigColors* overlayOptions) : CPageDraw(overlayOptions)
{
    creationMark = 0;
}

void CPageSelectNode::SizeToPoint(int windowX, int windowY)
{
    // Without an origin the window's own corner counts as the page's corner.
    const float originLeft = origin ? static_cast<float>(origin->left) : 0.0f;
    const float originTop = origin ? static_cast<float>(origin->top) : 0.0f;
    width = static_cast<float>(windowX) - originLeft - x;
    height = static_cast<float>(windowY) - originTop - y;
}

CIntRect CPageSelectNode::GetNormalizedRect() const
{
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    CIntRect rect;
    // A drag to the left or upwards gives a negative size. With x = 50 and width = -20, left is
    // min(50, 30) = 30 and right is 30 + 20 = 50.
    rect.left = std::min(left, left + w);
    rect.top = std::min(top, top + h);
    rect.right = rect.left + std::abs(w);
    rect.bottom = rect.top + std::abs(h);
    return rect;
}

void CPageSelectNode::Paint()
{
    if (shown == 0 || selected == 0 || !draw)
        return;
    CDrawPen pen(255, kRed, kGreen, kBlue, 1.0f, 0);
    CDrawBrush brush(kFillAlpha, kRed, kGreen, kBlue);
    draw->PreparePen(&pen);
    draw->PrepareBrush(&brush);
    const CIntRect rect = GetNormalizedRect();
    const float left = ToScreenX(static_cast<float>(rect.left));
    const float top = ToScreenY(static_cast<float>(rect.top));
    const float w = static_cast<float>(rect.right - rect.left) * zoom;
    const float h = static_cast<float>(rect.bottom - rect.top) * zoom;
    draw->FillRect(&brush, left + pixelOffset, top + pixelOffset, w, h);
    // The outline is one pixel shorter each way than the fill, so its far edges stay within the
    // filled area.
    draw->DrawRect(&pen, left + pixelOffset, top + pixelOffset, w - 1.0f, h - 1.0f);
}
