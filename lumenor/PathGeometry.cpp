/*
 * Records figures into a geometry through a sink that can be opened once. A figure is gathered in
 * the sink's own path and reaches the geometry only at EndFigure, which adds it to the outline
 * and, if filled, to the area. Lines, arcs and ends outside a figure are ignored.
 */
#include "lumenor/PathGeometry.h"

#include "lumenor/ArcPath.h"

namespace lumenor {

class PathGeometry::Sink : public RefCounted<ID2D1GeometrySink> {
public:
    // This reference keeps the geometry alive while the sink is held, even if the caller releases
    // the geometry first.
    explicit Sink(PathGeometry* owner) : owner_(owner) { owner_->AddRef(); }
    ~Sink() override { owner_->Release(); }

    void SetFillMode(d2d::FillMode mode) override { owner_->fillMode_ = mode; }
    void BeginFigure(d2d::PointF start, d2d::FigureBegin begin) override
    {
        // Beginning again inside an open figure discards the unfinished one, and Close then keeps
        // failing.
        if (inFigure_)
            broken_ = true;
        inFigure_ = true;
        filled_ = begin == d2d::FigureBegin::Filled;
        current_ = start;
        figure_.remove_all();
        figure_.move_to(start.x, start.y);
    }
    void AddLine(d2d::PointF point) override
    {
        if (!inFigure_)
            return;
        figure_.line_to(point.x, point.y);
        current_ = point;
    }
    void AddArc(const d2d::ArcSegment& arc) override
    {
        if (!inFigure_)
            return;
        AppendArc(figure_, current_, arc);
        current_ = arc.point;
    }
    void EndFigure(d2d::FigureEnd end) override
    {
        if (!inFigure_)
            return;
        inFigure_ = false;
        ++owner_->figures_;
        owner_->outline_.concat_path(figure_);
        if (end == d2d::FigureEnd::Closed)
            owner_->outline_.close_polygon();
        // A figure ended open still fills as if closed, while its outline keeps the gap.
        if (filled_) {
            owner_->area_.concat_path(figure_);
            owner_->area_.close_polygon();
        }
    }
    bool Close() override { return !inFigure_ && !broken_; }

private:
    PathGeometry* owner_;
    agg::path_storage figure_;
    d2d::PointF current_;
    bool inFigure_ = false;
    bool filled_ = true;
    bool broken_ = false;
};

bool PathGeometry::Open(ID2D1GeometrySink** sink)
{
    if (opened_ || !sink)
        return false;
    opened_ = true;
    *sink = new Sink(this);
    return true;
}

}
