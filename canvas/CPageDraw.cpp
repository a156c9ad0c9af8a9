/*
 * Gives a canvas draw object its shared basics: the way from a model element to its draw object,
 * the opacity-faded colours and pens used in painting, and the overlay settings, with defaults
 * when none are attached.
 */
#include "canvas/CPageDraw.h"

#include <cmath>
#include <cstdlib>

#include "canvas/CPageView.h"
#include "canvas/draw/BaseDraw.h"
#include "model/CElemeBaseAttrModel.h"
#include "model/helpers/CssHelpers.h"

namespace {

const CConfigColors kDefaultOptions;

}

CPageDraw* CPageDraw::Of(const CElemeBaseAttrModel& element)
{
    return Of(element.GetDrawObject());
}

CPageSide* CPageDraw::GetPage() const
{
    return pageView;
}

void CPageDraw::InvalidateTextLayout()
{
    CElementDraw::InvalidateTextLayout();
    // LayoutText measures again only while this list is empty, so clearing it is what forces a new
    // wrap.
    lines.clear();
}

CDrawColor CPageDraw::MakeColor(const CColorRGBA& color) const
{
    const gfx::Color faded = ToGdiplusColor(color, GetOpacity(false));
    return CDrawColor(faded.R(), faded.G(), faded.B(), faded.A());
}

void CPageDraw::MakePen(CDrawPen* pen, const CColorRGBA& color, float penWidth, int dash) const
{
    pen->Set(MakeColor(color), penWidth, dash);
    if (draw)
        draw->PreparePen(pen);
}

void CPageDraw::UpdateOutlineFlag(int defaultBorderMark)
{
    outlineOn = GetOptions().outlineShown != 0 && defaultBorderMark != 0 ? 1 : 0;
}

const CConfigColors& CPageDraw::GetOptions() const
{
    return options ? *options : kDefaultOptions;
}

void CPageDraw::Paint()
{
    if (paintOwnHandles == 0)
        return;
    // The rectangles are dropped after painting; only the drawn frame matters here.
    HandleRects rects{};
    PaintHandles(rects, nullptr);
}
