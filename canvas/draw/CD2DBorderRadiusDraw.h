#pragma once
// The rounded-border outliner of the Direct2D back-end: records points
// (lines, and circular arcs of half the corner box's width) and replays
// them into a geometry sink. The back-end ends the figure: closed for
// boxes, open for sides.
#include "canvas/draw/CBorderRadiusDraw.h"

class ID2D1GeometrySink;

class CD2DBorderRadiusDraw : public CBorderRadiusDraw {
public:
    using CBorderRadiusDraw::CBorderRadiusDraw;
    // The sink must outlive the builds.
    void SetTarget(ID2D1GeometrySink* sink) { target_ = sink; }
    // Whether the last build began a figure in the sink.
    bool BeganFigure() const { return began_; }

protected:
    void StartAt(float x, float y) override;
    void LineBetween(float x1, float y1, float x2, float y2) override;
    void MoveToArcStart(float x, float y, float width, float height, float startAngle, float sweep) override;
    void LineTo(float x1, float y1, float x2, float y2) override;
    void AddArc(float x, float y, float width, float height, float startAngleCode, float startAngle, float sweep,
                bool endAdjust) override;
    int Kind() const override;
    void Replay(const CBorderOutline& outline) override;

private:
    void AddPoint(float x, float y, bool isLine, float radius);

    ID2D1GeometrySink* target_ = nullptr;
    bool began_ = false;
};
