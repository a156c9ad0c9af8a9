/*
 * Places, hit-tests and paints one guide. Its position is held in page units, and its window
 * position comes from the base class through the origin, zoom and scroll that the owner must set
 * first. Painting also needs a back-end and a look; without either it draws nothing.
 */
#include "canvas/CPageAuxiliaryLineDraw.h"

#include "canvas/draw/BaseDraw.h"
#include "canvas/draw/CDrawLineStyle.h"
#include "model/helpers/IdHelpers.h"
#include "store/CConfigColors.h"

namespace {

// A press this close to a guide (window pixels, exclusive) takes it.
constexpr int kHitSlack = 2;

}

CPageAuxiliaryLineDraw::CPageAuxiliaryLineDraw(const CConfigColors* look) : CPageDraw(look), name_(NewGuidId()) {}

CPageAuxiliaryLineDraw::CPageAuxiliaryLineDraw(const CConfigColors* look, std::wstring name)
    : CPageDraw(look), name_(std::move(name))
{
}

void CPageAuxiliaryLineDraw::SetRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    x = static_cast<float>(left);
    y = static_cast<float>(top);
    // The subtraction is done in 64 bits, since right minus left can leave the 32-bit range for
    // extreme coordinates.
    width = static_cast<float>(std::int64_t(right) - left);
    height = static_cast<float>(std::int64_t(bottom) - top);
}

void CPageAuxiliaryLineDraw::SizeToPoint(int windowX, int windowY)
{
    const float originLeft = origin ? static_cast<float>(origin->left) : 0.0f;
    const float originTop = origin ? static_cast<float>(origin->top) : 0.0f;
    width = (static_cast<float>(windowX) - originLeft - x) / zoom;
    height = (static_cast<float>(windowY) - originTop - y) / zoom;
}

bool CPageAuxiliaryLineDraw::HitTest(int windowX, int windowY) const
{
    if (orientation_ == kVertical) {
        const int left = static_cast<int>(GetScreenLeft());
        // With left at 100, columns 99, 100 and 101 hit. Only the coordinate across the guide
        // counts, as a guide spans the whole canvas.
        return left - kHitSlack < windowX && windowX < left + kHitSlack;
    }
    const int top = static_cast<int>(GetScreenTop());
    return top - kHitSlack < windowY && windowY < top + kHitSlack;
}

void CPageAuxiliaryLineDraw::PaintAcross(int areaWidth, int areaHeight)
{
    if (!draw || !options)
        return;
    const CConfigColors::ArgbInt& colour = options->guideColor;
    CDrawLineStyle style{CDrawColor(colour.r, colour.g, colour.b, 255), options->guideStyle, 1};
    if (orientation_ == kVertical) {
        // Half a pixel centres the one-pixel stroke on a pixel column instead of on the border
        // between two.
        const float left = GetScreenLeft() + 0.5f;
        draw->DrawDashedLine(left, 0.0f, left, static_cast<float>(areaHeight), &style);
    } else {
        const float top = GetScreenTop() + 0.5f;
        draw->DrawDashedLine(0.0f, top, static_cast<float>(areaWidth), top, &style);
    }
}
