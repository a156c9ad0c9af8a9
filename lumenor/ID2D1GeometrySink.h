#pragma once
#include "lumenor/D2DTypes.h"
#include "lumenor/LumenorUnknown.h"

// Writes the figures of a path geometry; Close ends the writing.
class ID2D1GeometrySink : public LumenorUnknown {
public:
    virtual void SetFillMode(d2d::FillMode mode) = 0;
    virtual void BeginFigure(d2d::PointF start, d2d::FigureBegin begin) = 0;
    virtual void AddLine(d2d::PointF point) = 0;
    virtual void AddArc(const d2d::ArcSegment& arc) = 0;
    virtual void EndFigure(d2d::FigureEnd end) = 0;
    // False when the figures were not well formed (a figure left open).
    virtual bool Close() = 0;
};
