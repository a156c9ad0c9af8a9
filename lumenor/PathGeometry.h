#pragma once
// Figures written through the geometry's own sink: kept once as outlines
// (closed only where the figure was ended closed) and once as the areas of
// the filled figures.
#include "lumenor/ID2D1PathGeometry.h"
#include "lumenor/RefCounted.h"

#include <agg_path_storage.h>

namespace lumenor {

class PathGeometry : public RefCounted<ID2D1PathGeometry> {
public:
    bool Open(ID2D1GeometrySink** sink) override;
    unsigned GetFigureCount() const override { return figures_; }

    agg::path_storage& Outline() { return outline_; }
    agg::path_storage& Area() { return area_; }
    bool EvenOdd() const { return fillMode_ == d2d::FillMode::Alternate; }

private:
    class Sink;

    bool opened_ = false;
    unsigned figures_ = 0;
    d2d::FillMode fillMode_ = d2d::FillMode::Alternate;
    agg::path_storage outline_;
    agg::path_storage area_;
};

}
