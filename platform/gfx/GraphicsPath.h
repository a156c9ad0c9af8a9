#pragma once
// GDI+-shaped path: figures of lines and elliptic arcs. Adding a line or an
// arc to an open figure joins it to the figure's last point with a line.
// Arcs take the ellipse's bounding box and a start angle and sweep in
// degrees, clockwise on screen; an angle names the point where a ray from
// the centre at that angle meets the ellipse.
#include "platform/gfx/FillMode.h"
#include "platform/gfx/Geometry.h"

#include <cairo.h>
#include <vector>

namespace gfx {

class GraphicsPath {
public:
    explicit GraphicsPath(FillMode mode = FillMode::Alternate) : fillMode_(mode) {}

    void SetFillMode(FillMode mode) { fillMode_ = mode; }
    FillMode GetFillMode() const { return fillMode_; }

    void StartFigure();
    void CloseFigure();
    void AddLine(float x1, float y1, float x2, float y2);
    void AddLines(const PointF* points, int count);
    void AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    void AddRectangle(const RectF& rect);
    void AddEllipse(float x, float y, float width, float height);
    void AddPolygon(const PointF* points, int count);
    void Reset();
    bool IsEmpty() const { return commands_.empty(); }
    PointF LastPoint() const { return last_; }

    // Replays the path into the context's current path.
    void AppendTo(cairo_t* cr) const;
    // The same figures moved by (dx, dy).
    GraphicsPath Moved(double dx, double dy) const;
    // The start of the first figure; (0, 0) for an empty path.
    PointF FirstPoint() const;
    // Appends the figures moved by (dx, dy) as numbers, the numbers
    // Moved(dx, dy) appends unmoved: paths that append equal numbers trace
    // the same outline.
    void AppendNumbers(std::vector<double>& out, double dx = 0, double dy = 0) const;

private:
    enum class Op { Move, Line, Arc, Close };
    struct Command {
        Op op;
        double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
        bool negative = false;
    };
    void ContinueAt(float x, float y);

    FillMode fillMode_;
    std::vector<Command> commands_;
    bool figureOpen_ = false;
    PointF last_;
};

}
