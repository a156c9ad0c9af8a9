/*
 * Records figures as a flat list of move, line, arc and close commands and replays them into a
 * Cairo context on demand. The line and arc builders go through ContinueAt, which starts a figure
 * with a move or joins the new piece to last_. Whether a figure is open decides between the two,
 * so the shape builders start a new figure first to avoid a joining line. Arcs are stored as
 * centre, radii and Cairo parameter angles, so moving a path changes only the first two numbers of
 * a command.
 */
#include "platform/gfx/GraphicsPath.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

constexpr double kDegrees = M_PI / 180.0;

// Parameter of the ellipse point that a ray at the given angle meets; it lies
// in the angle's quadrant, so it is unwrapped to the angle's own turn.
double EllipseParameter(double angleDegrees, double rx, double ry)
{
    double a = angleDegrees * kDegrees;
    if (rx == ry)
        return a;
    // With rx 2, ry 1 and 45 degrees this gives about 63.4 degrees, whose point (0.894, 0.894)
    // does lie on the 45 degree ray.
    double t = std::atan2(rx * std::sin(a), ry * std::cos(a));
    // atan2 stays within half a turn of zero; for 405 degrees the rounding adds one turn, giving
    // about 423.4, so sweeps across turns keep their length.
    return t + 2 * M_PI * std::round((a - t) / (2 * M_PI));
}

}

void GraphicsPath::StartFigure()
{
    figureOpen_ = false;
}

void GraphicsPath::CloseFigure()
{
    // With no open figure nothing is recorded, so closing twice adds one close.
    if (figureOpen_)
        commands_.push_back({Op::Close});
    figureOpen_ = false;
}

void GraphicsPath::ContinueAt(float x, float y)
{
    if (!figureOpen_) {
        commands_.push_back({Op::Move, x, y});
        figureOpen_ = true;
    } else if (x != last_.x || y != last_.y) {
        commands_.push_back({Op::Line, x, y});
    }
    last_ = {x, y};
}

void GraphicsPath::AddLine(float x1, float y1, float x2, float y2)
{
    ContinueAt(x1, y1);
    commands_.push_back({Op::Line, x2, y2});
    last_ = {x2, y2};
}

void GraphicsPath::AddLines(const PointF* points, int count)
{
    // Each inner point is passed twice, but ContinueAt drops the repeat because it equals last_.
    for (int i = 0; i + 1 < count; ++i)
        AddLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
}

void GraphicsPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle)
{
    double rx = width / 2.0;
    double ry = height / 2.0;
    if (rx <= 0 || ry <= 0)
        return;
    double cx = x + rx;
    double cy = y + ry;
    double sweep = std::clamp(double(sweepAngle), -360.0, 360.0);
    double t1 = EllipseParameter(startAngle, rx, ry);
    // A full turn is added outright, since converting both ends separately could leave it slightly
    // short or long through rounding.
    double t2 = std::abs(sweep) >= 360 ? t1 + (sweep > 0 ? 2 * M_PI : -2 * M_PI)
                                      : EllipseParameter(startAngle + sweep, rx, ry);
    if (sweep > 0 && t2 < t1)
        t2 += 2 * M_PI;
    if (sweep < 0 && t2 > t1)
        t2 -= 2 * M_PI;
    PointF start{float(cx + rx * std::cos(t1)), float(cy + ry * std::sin(t1))};
    ContinueAt(start.x, start.y);
    Command arc{Op::Arc, cx, cy, rx, ry, t1, t2};
    arc.negative = sweep < 0;
    commands_.push_back(arc);
    last_ = {float(cx + rx * std::cos(t2)), float(cy + ry * std::sin(t2))};
}

void GraphicsPath::AddRectangle(const RectF& rect)
{
    StartFigure();
    PointF corners[] = {{rect.x, rect.y}, {rect.Right(), rect.y}, {rect.Right(), rect.Bottom()}, {rect.x, rect.Bottom()}};
    AddPolygon(corners, 4);
}

void GraphicsPath::AddEllipse(float x, float y, float width, float height)
{
    StartFigure();
    AddArc(x, y, width, height, 0, 360);
    CloseFigure();
}

void GraphicsPath::AddPolygon(const PointF* points, int count)
{
    // Returns before StartFigure, so an open figure stays open.
    if (count < 2)
        return;
    StartFigure();
    ContinueAt(points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) {
        commands_.push_back({Op::Line, points[i].x, points[i].y});
        last_ = points[i];
    }
    CloseFigure();
}

void GraphicsPath::Reset()
{
    // last_ may stay stale: ContinueAt reads it only while a figure is open.
    commands_.clear();
    figureOpen_ = false;
}

void GraphicsPath::AppendTo(cairo_t* cr) const
{
    for (const Command& c : commands_) {
        switch (c.op) {
        case Op::Move:
            cairo_move_to(cr, c.a, c.b);
            break;
        case Op::Line:
            cairo_line_to(cr, c.a, c.b);
            break;
        case Op::Arc: {
            if (c.c == c.d) {
                if (c.negative)
                    cairo_arc_negative(cr, c.a, c.b, c.c, c.e, c.f);
                else
                    cairo_arc(cr, c.a, c.b, c.c, c.e, c.f);
                break;
            }
            cairo_matrix_t saved;
            cairo_get_matrix(cr, &saved);
            // The arc is traced as a scaled unit circle. Cairo transforms points as they are
            // added, so restoring the matrix keeps the ellipse while a later stroke's pen is not
            // stretched. AddArc's refusal of zero radii keeps the scale invertible.
            cairo_translate(cr, c.a, c.b);
            cairo_scale(cr, c.c, c.d);
            if (c.negative)
                cairo_arc_negative(cr, 0, 0, 1, c.e, c.f);
            else
                cairo_arc(cr, 0, 0, 1, c.e, c.f);
            cairo_set_matrix(cr, &saved);
            break;
        }
        case Op::Close:
            cairo_close_path(cr);
            break;
        }
    }
}

GraphicsPath GraphicsPath::Moved(double dx, double dy) const
{
    GraphicsPath moved(*this);
    for (Command& c : moved.commands_) {
        if (c.op == Op::Close)
            continue;
        c.a += dx;
        c.b += dy;
    }
    moved.last_ = {float(last_.x + dx), float(last_.y + dy)};
    return moved;
}

PointF GraphicsPath::FirstPoint() const
{
    // The first command is always a move, so its numbers are a point, never an arc's centre.
    return commands_.empty() ? PointF{} : PointF{float(commands_.front().a), float(commands_.front().b)};
}

void GraphicsPath::AppendNumbers(std::vector<double>& out, double dx, double dy) const
{
    // Adding 0.0 turns a negative zero into the zero it equals.
    for (const Command& c : commands_) {
        // The half marks a negative arc, 2.5 against 2, and the operation fixes how many numbers
        // follow. The fill mode is not included.
        out.push_back(double(int(c.op)) + (c.negative ? 0.5 : 0.0));
        switch (c.op) {
        case Op::Move:
        case Op::Line:
            out.insert(out.end(), {c.a + dx + 0.0, c.b + dy + 0.0});
            break;
        case Op::Arc:
            out.insert(out.end(), {c.a + dx + 0.0, c.b + dy + 0.0, c.c + 0.0, c.d + 0.0, c.e + 0.0, c.f + 0.0});
            break;
        case Op::Close:
            break;
        }
    }
}

}
