/*
 * Records border pieces relative to the current offset and adds the offset back on replay, so one
 * recorded outline can serve boxes at different positions. With offset 100, x 110 is stored as 10;
 * replayed at offset 200 it lands at 210.
 */
#include "canvas/draw/CGDIBorderRadiusDraw.h"

#include "canvas/draw/CBorderOutlineCache.h"

void CGDIBorderRadiusDraw::LineBetween(float x1, float y1, float x2, float y2)
{
    LineTo(x1, y1, x2, y2);
}

void CGDIBorderRadiusDraw::LineTo(float x1, float y1, float x2, float y2)
{
    current_.segments.push_back({x1 - offsetX_, y1 - offsetY_, x2 - offsetX_, y2 - offsetY_, 0, 0, true});
}

void CGDIBorderRadiusDraw::AddArc(float x, float y, float width, float height, float, float startAngle, float sweep, bool)
{
    // Width and height take the x2 and y2 slots and are sizes, so no offset applies to them.
    current_.segments.push_back({x - offsetX_, y - offsetY_, width, height, startAngle, sweep, false});
}

int CGDIBorderRadiusDraw::Kind() const
{
    return CBorderOutlineCache::kGdiplus;
}

void CGDIBorderRadiusDraw::Replay(const CBorderOutline& outline)
{
    if (!target_)
        return;
    // Keeps the outline from being joined to a figure already in the path.
    target_->StartFigure();
    for (const CBorderSegment& s : outline.segments) {
        if (s.isLine)
            target_->AddLine(s.x1 + offsetX_, s.y1 + offsetY_, s.x2 + offsetX_, s.y2 + offsetY_);
        else
            target_->AddArc(s.x1 + offsetX_, s.y1 + offsetY_, s.x2, s.y2, s.startAngle, s.sweepAngle);
    }
    if (closed_)
        target_->CloseFigure();
}
