/*
 * Approximates an elliptical arc with short line segments added to an existing path. AppendArc
 * settles degenerate arcs first, finds the centre in the ellipse's own axes, then rotates each
 * sampled point back into path coordinates. VectorAngle supplies the start angle and the signed
 * sweep.
 */
#include "lumenor/ArcPath.h"

#include <algorithm>
#include <cmath>

namespace lumenor {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Signed angle in radians from u to v, within [-pi, pi]. Neither vector may have zero length. The
// clamp stops rounding from taking acos outside its domain.
double VectorAngle(double ux, double uy, double vx, double vy)
{
    const double dot = ux * vx + uy * vy;
    const double length = std::sqrt((ux * ux + uy * uy) * (vx * vx + vy * vy));
    double angle = std::acos(std::clamp(dot / length, -1.0, 1.0));
    return (ux * vy - uy * vx) < 0 ? -angle : angle;
}

}

void AppendArc(agg::path_storage& path, d2d::PointF from, const d2d::ArcSegment& arc)
{
    const double x1 = from.x;
    const double y1 = from.y;
    const double x2 = arc.point.x;
    const double y2 = arc.point.y;
    double rx = std::fabs(arc.size.width);
    double ry = std::fabs(arc.size.height);
    // Coincident ends add nothing, and would make lambda and the denominator below zero.
    if ((x1 == x2 && y1 == y2))
        return;
    if (rx == 0 || ry == 0) {
        path.line_to(x2, y2);
        return;
    }
    const double phi = arc.rotationAngle * kPi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    // Step 1: the midpoint in the ellipse's axes.
    const double dx = (x1 - x2) / 2;
    const double dy = (y1 - y2) / 2;
    const double x1p = cosPhi * dx + sinPhi * dy;
    const double y1p = -sinPhi * dx + cosPhi * dy;
    // Radii too small for the chord grow until the chord is a diameter.
    const double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // From (0,0) to (10,0) with radii 2, lambda is 25 / 4 = 6.25, so both radii grow by 2.5 to 5.
    if (lambda > 1) {
        const double grow = std::sqrt(lambda);
        rx *= grow;
        ry *= grow;
    }
    // Step 2: the centre in the ellipse's axes.
    const bool large = arc.arcSize == d2d::ArcSize::Large;
    const bool clockwise = arc.sweepDirection == d2d::SweepDirection::Clockwise;
    const double numerator = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const double denominator = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    double factor = denominator > 0 ? std::sqrt(std::max(numerator, 0.0) / denominator) : 0;
    // Two centres fit, one on each side of the chord. From (0,0) to (10,0) with radii 10, small
    // and clockwise keep factor at +1.73, which puts the centre at (5, 8.66).
    if (large == clockwise)
        factor = -factor;
    const double cxp = factor * rx * y1p / ry;
    const double cyp = -factor * ry * x1p / rx;
    // Step 3: the centre, start angle and sweep (y down, so clockwise on
    // screen is the positive angle direction).
    const double cx = cosPhi * cxp - sinPhi * cyp + (x1 + x2) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (y1 + y2) / 2;
    const double theta = VectorAngle(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    double sweep = VectorAngle((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    // VectorAngle gives the shorter way round; a clockwise arc measured as -60 degrees becomes
    // 300.
    if (!clockwise && sweep > 0)
        sweep -= 2 * kPi;
    else if (clockwise && sweep < 0)
        sweep += 2 * kPi;

    const double longest = std::max(rx, ry);
    // Each step turns at most 1 / (2 * sqrt(longest)) radians, so on a circle a chord strays at
    // most 1/32 unit from the curve.
    const int steps = std::max(4, int(std::ceil(std::fabs(sweep) * std::sqrt(longest) * 2)));
    for (int i = 1; i < steps; ++i) {
        const double t = theta + sweep * i / steps;
        const double ex = rx * std::cos(t);
        const double ey = ry * std::sin(t);
        path.line_to(cosPhi * ex - sinPhi * ey + cx, sinPhi * ex + cosPhi * ey + cy);
    }
    // The given end point closes the arc exactly, free of rounding from the sampled angles.
    path.line_to(x2, y2);
}

}
