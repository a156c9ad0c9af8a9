/*
 * Does the box arithmetic of a draw object. Page coordinates become window pixels by zooming,
 * adding the page origin and taking off the scroll offset, and are then snapped; a missing origin
 * counts as 0, 0. Creation previews set the box from a window point or from an anchor saved
 * beforehand.
 */
#include "model/CElementDraw.h"

#include <cmath>
#include <cstdlib>

namespace {

// Away from zoom 100 % window positions snap to whole pixels, halves away
// from zero.
float SnapToPixel(float value, float zoom)
{
    if (zoom == 1.0f)
        return value;
    return value > 0.0f ? std::floor(value + 0.5f) : std::ceil(value - 0.5f);
}

}

float CElementDraw::RoundAway(float value)
{
    return value > 0.0f ? std::floor(value + 0.5f) : std::ceil(value - 0.5f);
}

void CElementDraw::SizeToPoint(int windowX, int windowY)
{
    const float originLeft = origin ? static_cast<float>(origin->left) : 0.0f;
    const float originTop = origin ? static_cast<float>(origin->top) : 0.0f;
    // The size is measured from the old corner, so x and y must change only after it.
    width = std::fabs((static_cast<float>(windowX) - originLeft - x) / zoom);
    height = std::fabs((static_cast<float>(windowY) - originTop - y) / zoom);
    x = std::fmin(x, (static_cast<float>(windowX) - originLeft) / zoom);
    y = std::fmin(y, (static_cast<float>(windowY) - originTop) / zoom);
}

float CElementDraw::ToScreenX(float pageX) const
{
    const float originLeft = origin ? static_cast<float>(origin->left) : 0.0f;
    return SnapToPixel(originLeft + pageX * zoom - static_cast<float>(scrollX), zoom);
}

float CElementDraw::ToScreenY(float pageY) const
{
    const float originTop = origin ? static_cast<float>(origin->top) : 0.0f;
    return SnapToPixel(originTop + pageY * zoom - static_cast<float>(scrollY), zoom);
}

float CElementDraw::GetScreenWidth() const
{
    // The width is snapped by itself, so it can differ from the distance between the snapped
    // edges: at zoom 1.5, without origin or scroll, x and width of 1 give left 2, right 3 and
    // width 2.
    return SnapToPixel(width * zoom, zoom);
}

float CElementDraw::GetScreenHeight() const
{
    return SnapToPixel(height * zoom, zoom);
}

void CElementDraw::SetBounds(int left, int top, int right, int bottom)
{
    x = static_cast<float>(left);
    y = static_cast<float>(top);
    width = static_cast<float>(right - left);
    height = static_cast<float>(bottom - top);
}

void CElementDraw::SetZoomPercent(int percent)
{
    zoom = static_cast<float>(percent) / 100.0f;
    zoomPercent = percent;
}

void CElementDraw::SetScroll(int scrollXPixels, int scrollYPixels)
{
    scrollX = scrollXPixels;
    scrollY = scrollYPixels;
}

void CElementDraw::SaveAnchor()
{
    anchorX = static_cast<int>(x);
    anchorY = static_cast<int>(y);
}

void CElementDraw::ResizeFromAnchor(int w, int h)
{
    width = static_cast<float>(std::abs(w));
    height = static_cast<float>(std::abs(h));
    // A negative drag puts the corner before the anchor: anchor 50 and w -20 give x 30 and width
    // 20.
    x = static_cast<float>(w < 0 ? anchorX + w : anchorX);
    y = static_cast<float>(h < 0 ? anchorY + h : anchorY);
}

void CElementDraw::SetText(const std::wstring& newText)
{
    InvalidateTextLayout();
    text = newText;
}

int CElementDraw::GetOpacity(bool asPercent) const
{
    return asPercent ? font.opacity : font.opacity * 255 / 100;
}
