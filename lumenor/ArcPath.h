#pragma once
// End-point arcs turned into line segments: the centre and angles come from
// the end points, radii and flags (the SVG end-point to centre conversion,
// radii scaled up when the chord is longer than the diameter).
#include "lumenor/D2DTypes.h"

#include <agg_path_storage.h>

namespace lumenor {

// Appends the arc from the path's current point `from` to arc.point.
void AppendArc(agg::path_storage& path, d2d::PointF from, const d2d::ArcSegment& arc);

}
