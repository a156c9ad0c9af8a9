#pragma once
// GDI+-shaped affine matrix: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
// Operations take an order as GDI+ does: Prepend (the default) applies the
// new operation to points before the existing transform, Append after it.
#include "platform/gfx/Geometry.h"

#include <cairo.h>

namespace gfx {

enum class MatrixOrder { Prepend, Append };

class Matrix {
public:
    Matrix();
    Matrix(float m11, float m12, float m21, float m22, float dx, float dy);
    static Matrix FromCairo(const cairo_matrix_t& m);

    void Reset();
    void Translate(float dx, float dy, MatrixOrder order = MatrixOrder::Prepend);
    void Scale(float sx, float sy, MatrixOrder order = MatrixOrder::Prepend);
    // Degrees, clockwise on screen (y grows downward).
    void Rotate(float degrees, MatrixOrder order = MatrixOrder::Prepend);
    // x' = x + shearX * y, y' = y + shearY * x.
    void Shear(float shearX, float shearY, MatrixOrder order = MatrixOrder::Prepend);
    void Multiply(const Matrix& other, MatrixOrder order = MatrixOrder::Prepend);

    PointF TransformPoint(PointF p) const;
    bool IsIdentity() const;
    const cairo_matrix_t& Cairo() const { return m_; }

    float M11() const { return float(m_.xx); }
    float M12() const { return float(m_.yx); }
    float M21() const { return float(m_.xy); }
    float M22() const { return float(m_.yy); }
    float Dx() const { return float(m_.x0); }
    float Dy() const { return float(m_.y0); }

private:
    void Combine(const cairo_matrix_t& op, MatrixOrder order);

    cairo_matrix_t m_;
};

}
