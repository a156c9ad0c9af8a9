#pragma once
// Plain values of the Direct2D-shaped drawing interface: points, sizes,
// rectangles (edges), colours (straight float RGBA), row-vector 3 x 2
// matrices and the option sets of strokes, figures, arcs and text.
#include <cstdint>

namespace d2d {

struct PointF {
    float x = 0;
    float y = 0;
};

struct SizeF {
    float width = 0;
    float height = 0;
};

struct SizeU {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct RectF {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

struct ColorF {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

// A point p maps to (p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy);
// the product a * b applies a first.
struct Matrix3x2F {
    float m11 = 1;
    float m12 = 0;
    float m21 = 0;
    float m22 = 1;
    float dx = 0;
    float dy = 0;

    static Matrix3x2F Identity() { return {}; }
    static Matrix3x2F Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    bool IsIdentity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
    PointF TransformPoint(PointF p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
    Matrix3x2F operator*(const Matrix3x2F& b) const
    {
        return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22, m21 * b.m11 + m22 * b.m21,
                m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
    }
};

enum class CapStyle { Flat, Square, Round };
enum class LineJoin { Miter, Bevel, Round };
enum class DashStyle { Solid, Custom };

struct StrokeStyleProperties {
    CapStyle startCap = CapStyle::Flat;
    CapStyle endCap = CapStyle::Flat;
    CapStyle dashCap = CapStyle::Flat;
    LineJoin lineJoin = LineJoin::Miter;
    float miterLimit = 10;
    DashStyle dashStyle = DashStyle::Solid;
    float dashOffset = 0;
};

enum class FillMode { Alternate, Winding };
enum class FigureBegin { Filled, Hollow };
enum class FigureEnd { Open, Closed };
enum class SweepDirection { CounterClockwise, Clockwise };
enum class ArcSize { Small, Large };

// An arc from the figure's current point to point, on an ellipse of the
// given radii rotated by rotationAngle degrees.
struct ArcSegment {
    PointF point;
    SizeF size;
    float rotationAngle = 0;
    SweepDirection sweepDirection = SweepDirection::Clockwise;
    ArcSize arcSize = ArcSize::Small;
};

enum class Interpolation { NearestNeighbor, Linear };
// How the edges of a pushed clip meet the pixel grid.
enum class AntialiasMode { PerPrimitive, Aliased };
enum class TextAlignment { Leading, Trailing, Center };
enum class WordWrapping { Wrap, NoWrap };
enum class FontStyle { Normal, Oblique, Italic };
enum class FontStretch { Normal = 5 };

// Code units of a text, [start, start + length).
struct TextRange {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
};

struct TextMetrics {
    float left = 0;
    float top = 0;
    float width = 0;
    float widthIncludingTrailingWhitespace = 0;
    float height = 0;
    float layoutWidth = 0;
    float layoutHeight = 0;
    std::uint32_t lineCount = 0;
};

}
