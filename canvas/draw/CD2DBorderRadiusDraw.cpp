/*
 * Records border outlines as a chain of end points and replays them into a Direct2D geometry sink.
 * An end point is enough because a sink continues from where the last piece stopped. Points are
 * stored without the offsets, which Replay adds back, so one recording serves several positions.
 * Replay begins a figure but does not end it; began_ tells whether one was begun.
 */
#include "canvas/draw/CD2DBorderRadiusDraw.h"

#include "canvas/draw/CBorderOutlineCache.h"
#include "lumenor/ID2D1GeometrySink.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Point {
    float x, y;
};

// The point at angle degrees (clockwise on screen from the positive x axis)
// on the circle of radius width / 2 about the box's centre.
Point OnCircle(float x, float y, float width, float height, float angle)
{
    // Only the width sets the radius; the height just places the centre. In a 20 by 20 box at 0,
    // 225 degrees gives about (2.9, 2.9).
    const double r = width / 2.0;
    const double a = angle * kPi / 180;
    return {float(x + width / 2.0 + r * std::cos(a)), float(y + height / 2.0 + r * std::sin(a))};
}

// Start points of arcs starting at 180, 0, 90 and 270 degrees: the box's
// left, right, bottom and top middles.
Point ArcStart(float x, float y, float width, float height, float startAngle)
{
    // Expects whole quarter angles; other values fall to the 180 case.
    switch (int(startAngle)) {
    case 0:
        return {x + width, y + height / 2};
    case 90:
        return {x + width / 2, y + height};
    case 270:
        return {x + width / 2, y};
    default:
        return {x, y + height / 2};
    }
}

// End points of those arcs: top, bottom, left and right middles.
Point ArcEnd(float x, float y, float width, float height, float startAngle)
{
    switch (int(startAngle)) {
    case 0:
        return {x + width / 2, y + height};
    case 90:
        return {x, y + height / 2};
    case 270:
        return {x + width, y + height / 2};
    default:
        return {x + width / 2, y};
    }
}

}

void CD2DBorderRadiusDraw::AddPoint(float x, float y, bool isLine, float radius)
{
    current_.points.push_back({x - offsetX_, y - offsetY_, isLine, radius});
}

void CD2DBorderRadiusDraw::StartAt(float x, float y)
{
    AddPoint(x, y, true, 0);
}

void CD2DBorderRadiusDraw::LineBetween(float x1, float y1, float x2, float y2)
{
    // After a rounded first corner this repeats the current point, giving a line of no length.
    AddPoint(x1, y1, true, 0);
    AddPoint(x2, y2, true, 0);
}

void CD2DBorderRadiusDraw::MoveToArcStart(float x, float y, float width, float height, float startAngle, float sweep)
{
    // A shortened arc keeps its later part: from 180 with a sweep of 45 it starts at 225.
    Point p = sweep < 90 ? OnCircle(x, y, width, height, startAngle + 90 - sweep) : ArcStart(x, y, width, height, startAngle);
    AddPoint(p.x, p.y, true, 0);
}

void CD2DBorderRadiusDraw::LineTo(float, float, float x2, float y2)
{
    AddPoint(x2, y2, true, 0);
}

void CD2DBorderRadiusDraw::AddArc(float x, float y, float width, float height, float startAngleCode, float startAngle,
                                  float sweep, bool endAdjust)
{
    // The end is chosen by the undivided code: a half arc of the 90 quarter starts at 135, which
    // ArcEnd would take for 180.
    Point p = endAdjust && sweep < 90 ? OnCircle(x, y, width, height, startAngle + sweep)
                                      : ArcEnd(x, y, width, height, startAngleCode);
    AddPoint(p.x, p.y, false, width / 2);
}

int CD2DBorderRadiusDraw::Kind() const
{
    return CBorderOutlineCache::kDirect2D;
}

void CD2DBorderRadiusDraw::Replay(const CBorderOutline& outline)
{
    // Reset first, so that an early return does not leave the mark of a former figure.
    began_ = false;
    if (!target_ || outline.points.empty())
        return;
    // A closed outline starts at its last point, so the first recorded piece draws the closing
    // edge.
    const CD2DBorderPoint& start = closed_ ? outline.points.back() : outline.points.front();
    target_->BeginFigure({start.x + offsetX_, start.y + offsetY_},
                         closed_ ? d2d::FigureBegin::Filled : d2d::FigureBegin::Hollow);
    began_ = true;
    for (const CD2DBorderPoint& p : outline.points) {
        const d2d::PointF to{p.x + offsetX_, p.y + offsetY_};
        if (p.isLine) {
            target_->AddLine(to);
            continue;
        }
        d2d::ArcSegment arc;
        arc.point = to;
        arc.size = {p.radius, p.radius};
        arc.rotationAngle = 0;
        arc.sweepDirection = d2d::SweepDirection::Clockwise;
        // Sweeps are at most 90 degrees, so the small arc is the right one.
        arc.arcSize = d2d::ArcSize::Small;
        target_->AddArc(arc);
    }
}
